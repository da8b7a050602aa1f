// TuiCommandSetting: a named list of commands that move settings between a caller's buffer
// and a window. One call runs them all, so a window refills every page from one record.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zrv {

enum class TuiGetSet { uiGet, uiSet };

// The buffer's meaning is agreed between the caller and the handlers; the registry never
// looks into it.
using TOnGetAndSetSetting = std::function<void(TuiGetSet AType, void* Buffer, uint32_t BufferSize)>;

class TuiCommand {
public:
    const std::string& Name() const { return FName; }
    void SetName(std::string name) { FName = std::move(name); }
    const std::string& Description() const { return FDescription; }
    void SetDescription(std::string text) { FDescription = std::move(text); }
    const TOnGetAndSetSetting& OnExecute() const { return FOnExecute; }
    void SetOnExecute(TOnGetAndSetSetting handler) { FOnExecute = std::move(handler); }

private:
    std::string FName;
    std::string FDescription;
    TOnGetAndSetSetting FOnExecute;
};

class TuiCommands {
public:
    // Inserts a command named "Command<N>" (smallest free N, case ignored).
    TuiCommand& Add();
    // Inserts a command the way a form loads one: numbered first, then its stored name.
    TuiCommand& Add(std::string name, TOnGetAndSetSetting handler);

    int Count() const { return static_cast<int>(FItems.size()); }
    TuiCommand& operator[](int index) { return *FItems.at(static_cast<size_t>(index)); }
    const TuiCommand& operator[](int index) const { return *FItems.at(static_cast<size_t>(index)); }
    // An index outside the collection changes nothing.
    void Delete(int index);
    void Clear() { FItems.clear(); }
    void Assign(const TuiCommands& other);

private:
    bool NameTaken(const std::string& name) const;

    std::vector<std::unique_ptr<TuiCommand>> FItems;
};

class TuiCommandSetting {
public:
    TuiCommands& Commands() { return FCommands; }
    const TuiCommands& Commands() const { return FCommands; }
    void SetCommands(const TuiCommands& commands) { FCommands.Assign(commands); }

    // Run every assigned handler in list order with uiSet / uiGet. Always true.
    bool SetData(void* buffer, int size);
    bool GetData(void* buffer, int size);

private:
    bool RunAll(TuiGetSet type, void* buffer, int size);

    TuiCommands FCommands;
};

} // namespace zrv
