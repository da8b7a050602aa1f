// TuiFunctionManager: a list of function items, each with an identifier, an optional owned
// data buffer and a handler. A popup menu may point at one item so that its click event
// carries that item's buffer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zrv {

using TuiFunctionItemEvent =
    std::function<void(int AFunctionID, void* BufferPointer, uint32_t Size)>;

class TuiFunctionItem {
public:
    const std::string& Name() const { return FName; }
    void SetName(std::string name) { FName = std::move(name); }
    std::string Caption;
    std::string Hint;
    std::string Data;
    std::string Description;
    std::string ShortDescription;

    uint32_t ItemID() const { return FItemID; }
    const TuiFunctionItemEvent& OnExecute() const { return FOnExecute; }
    void SetOnExecute(TuiFunctionItemEvent handler) { FOnExecute = std::move(handler); }

    // Keeps an owned copy of the caller's bytes; a size of 0 changes nothing.
    void SetBuffer(const void* buffer, uint32_t size);
    void* BufferPointer() { return FBuffer.empty() ? nullptr : FBuffer.data(); }
    uint32_t GetBufferSize() const { return static_cast<uint32_t>(FBuffer.size()); }

    // Calls the handler, when one is set, with the item's ID and buffer.
    void RunIt();

private:
    friend class TuiFunctions;

    std::string FName;
    std::vector<uint8_t> FBuffer;
    TuiFunctionItemEvent FOnExecute;
    uint32_t FItemID = 0;
};

class TuiFunctions {
public:
    // Inserts an unnamed item: it is named "Item<N>" (smallest free N, case ignored) and
    // gets ItemID N. A form's stored name may replace the name afterwards; the ID stays.
    TuiFunctionItem& Add();
    // Inserts an item that already carries a name: it keeps it and its ItemID stays 0.
    TuiFunctionItem& AddNamed(std::string name);

    int Count() const { return static_cast<int>(FItems.size()); }
    TuiFunctionItem& operator[](int index) { return *FItems.at(static_cast<size_t>(index)); }
    const TuiFunctionItem& operator[](int index) const {
        return *FItems.at(static_cast<size_t>(index));
    }
    void Delete(int index);
    void Clear() { FItems.clear(); }
    void Assign(const TuiFunctions& other);

private:
    bool NameTaken(const std::string& name) const;

    std::vector<std::unique_ptr<TuiFunctionItem>> FItems;
};

class TuiFunctionManager {
public:
    TuiFunctions& Items() { return FFunctionItems; }
    const TuiFunctions& Items() const { return FFunctionItems; }
    void SetItems(const TuiFunctions& items) { FFunctionItems.Assign(items); }

private:
    TuiFunctions FFunctionItems;
};

} // namespace zrv
