/*
 * Keeps an owned list of function items and runs an item's handler with its ID and its own byte
 * buffer. Add draws the name and the ID from one number, while AddNamed sets the name alone. Items
 * are held by pointer, so a reference from either stays good while the list grows, until that item
 * is deleted or the list cleared.
 */
#include "config_app/widgets/FunctionManager.h"

#include "config_app/widgets/CollectionNaming.h"

#include <cstring>

namespace zrv {

namespace {
constexpr const char* FunctionItemNamePrefix = "Item";
}

void TuiFunctionItem::SetBuffer(const void* buffer, uint32_t size) {
    // A null buffer or a size of 0 keeps the bytes stored earlier.
    if (size == 0 || buffer == nullptr) {
        return;
    }
    // Resizing may move the bytes, so a pointer taken from BufferPointer before this call must not
    // be used after it.
    FBuffer.resize(size);
    std::memcpy(FBuffer.data(), buffer, size);
}

void TuiFunctionItem::RunIt() {
    if (FOnExecute) {
        // The handler gets the item's own bytes, not a copy: what it writes there stays in the
        // item. Without a buffer it gets null and 0.
        FOnExecute(static_cast<int>(FItemID), BufferPointer(), GetBufferSize());
    }
}

bool TuiFunctions::NameTaken(const std::string& name) const {
    for (const auto& item : FItems) {
        if (SameNameIgnoringCase(item->Name(), name)) {
            return true;
        }
    }
    return false;
}

TuiFunctionItem& TuiFunctions::Add() {
    const int number = SmallestFreeNumber(
        [this](int n) { return NameTaken(NumberedName(FunctionItemNamePrefix, n)); });
    auto item = std::make_unique<TuiFunctionItem>();
    item->SetName(NumberedName(FunctionItemNamePrefix, number));
    item->FItemID = static_cast<uint32_t>(number);
    FItems.push_back(std::move(item));
    return *FItems.back();
}

TuiFunctionItem& TuiFunctions::AddNamed(std::string name) {
    if (name.empty()) {
        return Add();
    }
    auto item = std::make_unique<TuiFunctionItem>();
    item->SetName(std::move(name));
    FItems.push_back(std::move(item));
    return *FItems.back();
}

void TuiFunctions::Delete(int index) {
    if (index >= 0 && index < Count()) {
        FItems.erase(FItems.begin() + index);
    }
}

void TuiFunctions::Assign(const TuiFunctions& other) {
    if (&other == this) {
        return;
    }
    Clear();
    // Copied the way a form loads them: numbered on insertion, then the properties.
    for (const auto& source : other.FItems) {
        TuiFunctionItem& copy = Add();
        copy.SetName(source->Name());
        copy.Caption = source->Caption;
        copy.Hint = source->Hint;
        copy.Data = source->Data;
        copy.Description = source->Description;
        copy.ShortDescription = source->ShortDescription;
        // The bytes are copied, so the two items share no buffer. The ID is not copied: the new
        // item keeps the one Add gave it.
        copy.FBuffer = source->FBuffer;
        copy.FOnExecute = source->FOnExecute;
    }
}

} // namespace zrv
