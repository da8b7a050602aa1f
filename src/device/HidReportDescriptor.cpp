/*
 * Turns the bytes of a HID report descriptor into collections and input field layouts, and uses
 * those layouts to find the pressed buttons in a report. Parser::Run takes one item at a time from
 * NextItem and hands it to OnMain, OnGlobal or OnLocal; global and local items only change state,
 * which the next main item uses. Input, Output and Feature items add to the bit totals in bits_,
 * and closing a top-level collection turns these into byte lengths. PressedButtonUsages is
 * separate from the parser: it needs only a finished HidCollectionInfo and a report whose first
 * byte is the report id.
 */
#include "device/HidReportDescriptor.h"

#include <algorithm>
#include <map>
#include <utility>

namespace zrv {

namespace {

// Limits that no real descriptor comes near; they keep hostile input cheap.
constexpr size_t MaxDescriptorBytes = 65536;
constexpr size_t MaxGlobalStackDepth = 16;
constexpr size_t MaxCollectionDepth = 32;
constexpr size_t MaxLocalUsages = 1024;
constexpr size_t MaxInputFields = 4096;
constexpr size_t MaxCollections = 64;
// 524280 bits, or 65535 bytes, for each kind and report id within a collection. The bound also
// lets a field's bit offset fit in 32 bits.
constexpr uint64_t MaxReportBits = 65535ull * 8;

// The values equal the two type bits of an item's prefix byte, so NextItem can cast them directly.
enum class ItemType : uint8_t { Main = 0, Global = 1, Local = 2, Reserved = 3 };

// One decoded item. Unsigned and Signed hold the same data bytes read both ways; the handler picks
// the one its tag calls for.
struct Item {
    ItemType Type;
    uint8_t Tag;
    uint8_t Size;
    uint32_t Unsigned;
    int32_t Signed;
};

// Values that stay in force from one main item to the next, across collections too, until another
// global item changes them or a pop restores an earlier copy.
struct GlobalState {
    uint16_t UsagePage = 0;
    int32_t LogicalMinimum = 0;
    int32_t LogicalMaximum = 0;
    uint32_t ReportSize = 0;
    uint32_t ReportCount = 0;
    uint8_t ReportId = 0;
};

// Values that describe only the next main item. OnMain's handlers clear them after use; otherwise
// the usages of one field would leak into the following one.
struct LocalState {
    std::vector<uint32_t> Usages; // high 16 bits: usage page when given in the item
    std::optional<uint32_t> UsageMinimum;
    std::optional<uint32_t> UsageMaximum;
    void Clear() { *this = LocalState{}; }
};

enum class ReportKind { Input, Output, Feature };

// Good for a single Run: the position only moves forward and the result is moved out at the end.
class Parser {
public:
    explicit Parser(std::span<const uint8_t> descriptor) : bytes_(descriptor) {}
    std::optional<HidDescriptorInfo> Run();

private:
    bool NextItem(Item& item);
    bool OnMain(const Item& item);
    bool OnGlobal(const Item& item);
    bool OnLocal(const Item& item);
    bool AddReportItem(ReportKind kind, uint32_t flags);
    void AddInputField(uint32_t flags);
    void FinishCollection();

    std::span<const uint8_t> bytes_;
    // Never beyond bytes_.size(), so the subtraction bytes_.size() - position_ cannot wrap around.
    size_t position_ = 0;
    GlobalState global_;
    std::vector<GlobalState> stack_;
    LocalState local_;
    size_t depth_ = 0;
    HidDescriptorInfo info_;
    // Holds a value exactly while depth_ is above zero. Nested collections get no entry of their
    // own; their fields go to the top-level one.
    std::optional<HidCollectionInfo> current_;
    // Bits used so far per (kind, report id) inside the current top-level collection.
    std::map<std::pair<ReportKind, uint8_t>, uint64_t> bits_;
    // Counts over the whole descriptor and is not reset between collections.
    size_t inputFieldCount_ = 0;
};

// Decodes the item at position_ and moves past it; false means that its data runs beyond the end.
// The caller must make sure that at least one byte is left. For example, 0x75 0x08 has size code
// 1, type 1 (Global) and tag 7, so it sets the report size to 8.
bool Parser::NextItem(Item& item) {
    const uint8_t prefix = bytes_[position_++];
    if (prefix == 0xFE) { // long item: size, tag, data; carries nothing we use
        if (bytes_.size() - position_ < 2) {
            return false;
        }
        const size_t dataSize = bytes_[position_];
        position_ += 2;
        if (bytes_.size() - position_ < dataSize) {
            return false;
        }
        position_ += dataSize;
        // Run ignores Reserved items, so a long item is stepped over without touching any state.
        item = Item{ItemType::Reserved, 0xF, 0, 0, 0};
        return true;
    }
    // The two size bits are a code, not a count: code 3 means four bytes.
    static constexpr uint8_t Sizes[4] = {0, 1, 2, 4};
    item.Size = Sizes[prefix & 3];
    item.Type = static_cast<ItemType>((prefix >> 2) & 3);
    item.Tag = prefix >> 4;
    if (bytes_.size() - position_ < item.Size) {
        return false;
    }
    uint32_t value = 0;
    for (uint8_t i = 0; i < item.Size; ++i) {
        // Data is little-endian: 0xFF 0x7F becomes 0x7FFF.
        value |= uint32_t(bytes_[position_ + i]) << (8 * i);
    }
    position_ += item.Size;
    item.Unsigned = value;
    // Sign extension depends on how many bytes were given: the single byte 0x81 is -127, while the
    // two bytes 0x81 0x00 are 129. An item without data gives 0.
    switch (item.Size) {
    case 1:
        item.Signed = static_cast<int8_t>(value);
        break;
    case 2:
        item.Signed = static_cast<int16_t>(value);
        break;
    default:
        item.Signed = static_cast<int32_t>(value);
        break;
    }
    return true;
}

bool Parser::OnGlobal(const Item& item) {
    switch (item.Tag) {
    case 0x0:
        global_.UsagePage = static_cast<uint16_t>(item.Unsigned);
        return true;
    case 0x1:
        global_.LogicalMinimum = item.Signed;
        return true;
    case 0x2:
        global_.LogicalMaximum = item.Signed;
        return true;
    case 0x7:
        global_.ReportSize = item.Unsigned;
        // The value is already stored when the check fails, which does no harm because false ends
        // the whole parse.
        return item.Unsigned <= 32 * 1024;
    case 0x8:
        // Id 0 is refused because it stands for "no report ids" throughout this code.
        if (item.Unsigned == 0 || item.Unsigned > 255) {
            return false;
        }
        global_.ReportId = static_cast<uint8_t>(item.Unsigned);
        // Kept outside GlobalState, so a later pop does not undo it: one report id item anywhere
        // marks the whole descriptor.
        info_.UsesReportIds = true;
        return true;
    case 0x9:
        global_.ReportCount = item.Unsigned;
        return item.Unsigned <= 65535;
    case 0xA: // push
        if (stack_.size() >= MaxGlobalStackDepth) {
            return false;
        }
        stack_.push_back(global_);
        return true;
    case 0xB: // pop
        if (stack_.empty()) {
            return false;
        }
        // Replaces all global values at once, the report id included.
        global_ = stack_.back();
        stack_.pop_back();
        return true;
    default: // physical range, unit, exponent: not needed
        return true;
    }
}

uint32_t ExtendedUsage(const Item& item) {
    // A 4-byte usage carries its own page in the high half; shorter ones use the global page.
    return item.Size == 4 ? item.Unsigned : (item.Unsigned & 0xFFFF);
}

bool Parser::OnLocal(const Item& item) {
    switch (item.Tag) {
    case 0x0:
        if (local_.Usages.size() >= MaxLocalUsages) {
            return false;
        }
        local_.Usages.push_back(ExtendedUsage(item));
        return true;
    case 0x1:
        local_.UsageMinimum = ExtendedUsage(item);
        return true;
    case 0x2:
        local_.UsageMaximum = ExtendedUsage(item);
        return true;
    default: // designators, strings, delimiters: not needed
        return true;
    }
}

// Records the layout of one Input item inside the open collection. It must run before
// AddReportItem adds the item's bits, since the total so far is this field's offset.
void Parser::AddInputField(uint32_t flags) {
    if (inputFieldCount_ >= MaxInputFields) {
        // Further fields are dropped without failing the parse. AddReportItem still counts their
        // bits, so the report length stays right.
        return;
    }
    ++inputFieldCount_;
    HidInputField field;
    field.ReportId = global_.ReportId;
    // Offsets run separately for each report id: after five 1-bit buttons and three padding bits
    // under the same id, the next field starts at bit 8. A first use of an id creates its total at
    // 0.
    field.BitOffset = static_cast<uint32_t>(bits_[{ReportKind::Input, global_.ReportId}]);
    field.BitSize = global_.ReportSize;
    field.Count = global_.ReportCount;
    field.IsConstant = (flags & 0x1) != 0;
    field.IsVariable = (flags & 0x2) != 0;
    field.LogicalMinimum = global_.LogicalMinimum;
    field.LogicalMaximum = global_.LogicalMaximum;
    for (uint32_t usage : local_.Usages) {
        // Only the usage itself is kept; a page given in the high half is dropped here.
        field.Usages.push_back(static_cast<uint16_t>(usage));
    }
    // A range needs both ends. With only one given, the field keeps 0 to 0, which UsageAt answers
    // with 0.
    if (local_.UsageMinimum && local_.UsageMaximum) {
        field.UsageMinimum = static_cast<uint16_t>(*local_.UsageMinimum);
        field.UsageMaximum = static_cast<uint16_t>(*local_.UsageMaximum);
    }
    current_->InputFields.push_back(std::move(field));
}

// Common path of the three report kinds. Kinds are totalled apart, so an Output item does not
// shift the Input fields that follow it.
bool Parser::AddReportItem(ReportKind kind, uint32_t flags) {
    const uint64_t itemBits = uint64_t(global_.ReportSize) * global_.ReportCount;
    if (current_) {
        if (kind == ReportKind::Input) {
            AddInputField(flags);
        }
        uint64_t& bits = bits_[{kind, global_.ReportId}];
        bits += itemBits;
        if (bits > MaxReportBits) {
            return false;
        }
    }
    // Main items outside any collection are legal but belong to no collection we report.
    local_.Clear();
    return true;
}

// Closes the top-level collection: each length becomes that of the longest report of its kind over
// all report ids. The totals are cleared because offsets start again at 0 in the next collection.
void Parser::FinishCollection() {
    for (const auto& [key, bits] : bits_) {
        // Rounds up to whole bytes and adds the report id byte: 20 bits give 27 / 8 = 3, plus 1,
        // so 4 bytes.
        const auto length = static_cast<uint32_t>((bits + 7) / 8 + 1);
        switch (key.first) {
        case ReportKind::Input:
            current_->InputReportLength = std::max(current_->InputReportLength, length);
            break;
        case ReportKind::Output:
            current_->OutputReportLength = std::max(current_->OutputReportLength, length);
            break;
        case ReportKind::Feature:
            current_->FeatureReportLength = std::max(current_->FeatureReportLength, length);
            break;
        }
    }
    info_.Collections.push_back(std::move(*current_));
    current_.reset();
    bits_.clear();
}

bool Parser::OnMain(const Item& item) {
    switch (item.Tag) {
    case 0x8:
        return AddReportItem(ReportKind::Input, item.Unsigned);
    case 0x9:
        return AddReportItem(ReportKind::Output, item.Unsigned);
    case 0xB:
        return AddReportItem(ReportKind::Feature, item.Unsigned);
    case 0xA: { // collection
        if (depth_ >= MaxCollectionDepth) {
            return false;
        }
        if (depth_ == 0) {
            if (info_.Collections.size() >= MaxCollections) {
                return false;
            }
            // The usage that names a collection is a local item placed before it, so it must be
            // read before local_ is cleared below. The first one counts if several are listed, and
            // 0 stands in if there is none.
            const uint32_t usage = local_.Usages.empty() ? 0 : local_.Usages.front();
            current_ = HidCollectionInfo{};
            // A usage that carries its own page overrides the global one: 0xFFA00001 gives page
            // 0xFFA0 and usage 1, whatever the global page is.
            current_->UsagePage =
                usage > 0xFFFF ? static_cast<uint16_t>(usage >> 16) : global_.UsagePage;
            current_->Usage = static_cast<uint16_t>(usage);
        }
        ++depth_;
        local_.Clear();
        return true;
    }
    case 0xC: // end collection
        if (depth_ == 0) {
            return false;
        }
        // Only the end of the outermost collection finishes an entry; inner ends just lower the
        // depth.
        if (--depth_ == 0) {
            FinishCollection();
        }
        local_.Clear();
        return true;
    default:
        return false;
    }
}

// Any item that is refused discards the whole result, so callers never get a partly filled one.
std::optional<HidDescriptorInfo> Parser::Run() {
    if (bytes_.size() > MaxDescriptorBytes) {
        return std::nullopt;
    }
    while (position_ < bytes_.size()) {
        Item item{};
        if (!NextItem(item)) {
            return std::nullopt;
        }
        bool ok = true;
        switch (item.Type) {
        case ItemType::Main:
            ok = OnMain(item);
            break;
        case ItemType::Global:
            ok = OnGlobal(item);
            break;
        case ItemType::Local:
            ok = OnLocal(item);
            break;
        case ItemType::Reserved:
            break;
        }
        if (!ok) {
            return std::nullopt;
        }
    }
    // A collection left open has no report lengths yet, so the descriptor is refused.
    if (depth_ != 0) {
        return std::nullopt;
    }
    return std::move(info_);
}

// Reads size bits starting at offset, lowest bit first and across byte borders. The bytes 0x30
// 0x02 with offset 4 and size 8 give 0x23. It does no bounds check: the caller must keep the range
// inside data and size at 32 or less.
uint32_t ExtractBits(std::span<const uint8_t> data, uint64_t offset, uint32_t size) {
    uint32_t value = 0;
    for (uint32_t i = 0; i < size; ++i) {
        const uint64_t bit = offset + i;
        if (data[bit / 8] & (1u << (bit % 8))) {
            value |= 1u << i;
        }
    }
    return value;
}

// Flipping the sign bit and subtracting it again spreads it upwards: for 8 bits, 0xFF becomes
// 0x7F, minus 0x80 is -1, while 0x05 becomes 0x85 and returns to 5. Widths of 0 and 32 are left
// out because their shifts would be invalid or needless.
int32_t SignExtend(uint32_t value, uint32_t bits) {
    if (bits == 0 || bits >= 32) {
        return static_cast<int32_t>(value);
    }
    const uint32_t sign = 1u << (bits - 1);
    return static_cast<int32_t>((value ^ sign) - sign);
}

// Maps an index within the field to its usage, with 0 for none. In a list the last usage serves
// all further indexes: usages 1 and 2 give 2 for index 5. In a range of 1 to 5, index 2 gives 3
// and index 7 gives 0.
uint16_t UsageAt(const HidInputField& field, uint32_t index) {
    if (!field.Usages.empty()) {
        return field.Usages[std::min<size_t>(index, field.Usages.size() - 1)];
    }
    const uint32_t usage = uint32_t(field.UsageMinimum) + index;
    return usage <= field.UsageMaximum ? static_cast<uint16_t>(usage) : 0;
}

// Adds the field's pressed usages to the list. In a bitmap the position names the button: 0x05
// over usages 1 to 5 gives 1 and 3. In an array the value does: with logical and usage minimum
// both 1, a slot holding 3 has index 2 and gives usage 3, while an empty slot holding 0 lies below
// the minimum and gives nothing.
void AddFieldButtons(const HidInputField& field, std::span<const uint8_t> data,
                     std::vector<uint16_t>& pressed) {
    // Wider variable fields, such as movement axes, are values and not buttons, so they are passed
    // over.
    const bool isButtonBitmap = field.IsVariable && field.BitSize == 1;
    const bool isArray = !field.IsVariable && field.BitSize > 0 && field.BitSize <= 32;
    if (field.IsConstant || !(isButtonBitmap || isArray)) {
        return;
    }
    // Checked once for the whole field, so that ExtractBits stays in bounds for every element. A
    // field that is only partly present is skipped entirely.
    const uint64_t fieldEnd = field.BitOffset + uint64_t(field.BitSize) * field.Count;
    if (fieldEnd > uint64_t(data.size()) * 8) {
        return;
    }
    for (uint32_t i = 0; i < field.Count; ++i) {
        const uint32_t raw =
            ExtractBits(data, field.BitOffset + uint64_t(i) * field.BitSize, field.BitSize);
        uint16_t usage = 0;
        if (isButtonBitmap) {
            usage = raw ? UsageAt(field, i) : 0;
        } else {
            // The raw bits are signed only if the logical minimum is negative. The 64-bit type
            // holds both readings, so the range check compares true values.
            const int64_t value = field.LogicalMinimum < 0 ? SignExtend(raw, field.BitSize) : raw;
            if (value >= field.LogicalMinimum && value <= field.LogicalMaximum) {
                usage = UsageAt(field, static_cast<uint32_t>(value - field.LogicalMinimum));
            }
        }
        // Two array slots or two fields can name the same usage; it is listed once, at its first
        // place.
        if (usage != 0 && std::find(pressed.begin(), pressed.end(), usage) == pressed.end()) {
            pressed.push_back(usage);
        }
    }
}

} // namespace

std::optional<HidDescriptorInfo> ParseReportDescriptor(std::span<const uint8_t> descriptor) {
    return Parser(descriptor).Run();
}

std::vector<uint16_t> PressedButtonUsages(const HidCollectionInfo& collection,
                                          std::span<const uint8_t> report) {
    std::vector<uint16_t> pressed;
    if (report.empty()) {
        return pressed;
    }
    const uint8_t reportId = report[0];
    // Field offsets count from the byte after the report id, so the id is cut off first.
    const std::span<const uint8_t> data = report.subspan(1);
    for (const HidInputField& field : collection.InputFields) {
        if (field.ReportId == reportId) {
            AddFieldButtons(field, data, pressed);
        }
    }
    return pressed;
}

} // namespace zrv
