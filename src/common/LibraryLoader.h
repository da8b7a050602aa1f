// A system library opened when it is first needed rather than with the program: a library a
// program links is mapped and relocated before main() on every start, even by a run that
// never calls it. A table of its functions is filled by name; it is used only when complete.
#pragma once

namespace zrv {

class LibraryLoader {
public:
    // Opens `library` (a soname); `topic` starts the debug log lines that say what failed.
    LibraryLoader(const char* topic, const char* library);

    // Points `target` at the function `name`, or at null (and the table is incomplete).
    template <typename Function> void operator()(Function& target, const char* name) {
        target = reinterpret_cast<Function>(Find(name));
    }

    // Whether the library opened and had every function asked for.
    bool Complete() const { return handle_ != nullptr && complete_; }

private:
    void* Find(const char* name);

    const char* topic_;
    const char* library_;
    void* handle_; // kept open for the process: the tables point into it
    bool complete_ = true;
};

} // namespace zrv
