/*
 * Keeps an owned list of named handlers and runs them all, in list order, over one caller's
 * buffer. SetData and GetData differ only in the direction they pass on; both end in RunAll, which
 * hands each handler the same pointer and size.
 */
#include "config_app/widgets/CommandSetting.h"

#include "config_app/widgets/CollectionNaming.h"

namespace zrv {

namespace {
constexpr const char* CommandNamePrefix = "Command";
}

bool TuiCommands::NameTaken(const std::string& name) const {
    for (const auto& item : FItems) {
        if (SameNameIgnoringCase(item->Name(), name)) {
            return true;
        }
    }
    return false;
}

TuiCommand& TuiCommands::Add() {
    // Gaps are filled: with Command1 and Command3 in the list, the new one is Command2.
    const int number =
        SmallestFreeNumber([this](int n) { return NameTaken(NumberedName(CommandNamePrefix, n)); });
    auto command = std::make_unique<TuiCommand>();
    command->SetName(NumberedName(CommandNamePrefix, number));
    FItems.push_back(std::move(command));
    return *FItems.back();
}

TuiCommand& TuiCommands::Add(std::string name, TOnGetAndSetSetting handler) {
    TuiCommand& command = Add();
    // An empty name keeps the generated one. A given name is not compared with those in the list.
    if (!name.empty()) {
        command.SetName(std::move(name));
    }
    command.SetOnExecute(std::move(handler));
    return command;
}

void TuiCommands::Delete(int index) {
    if (index >= 0 && index < Count()) {
        FItems.erase(FItems.begin() + index);
    }
}

void TuiCommands::Assign(const TuiCommands& other) {
    // Clearing first would otherwise empty the source too.
    if (&other == this) {
        return;
    }
    Clear();
    for (const auto& source : other.FItems) {
        TuiCommand& copy = Add();
        copy.SetName(source->Name());
        copy.SetDescription(source->Description());
        copy.SetOnExecute(source->OnExecute());
    }
}

bool TuiCommandSetting::SetData(void* buffer, int size) {
    return RunAll(TuiGetSet::uiSet, buffer, size);
}

bool TuiCommandSetting::GetData(void* buffer, int size) {
    return RunAll(TuiGetSet::uiGet, buffer, size);
}

bool TuiCommandSetting::RunAll(TuiGetSet type, void* buffer, int size) {
    // Index loop and a copy of the handler: a handler may change the list while it runs.
    for (int i = 0; i < FCommands.Count(); ++i) {
        // Count is read again on each pass, so a command that a handler appends runs in the same
        // call.
        const TOnGetAndSetSetting handler = FCommands[i].OnExecute();
        if (handler) {
            handler(type, buffer, static_cast<uint32_t>(size));
        }
    }
    return true;
}

} // namespace zrv
