// Our own small HID report descriptor parser: the top-level collections with their usage page,
// usage and report lengths, and the layout of their input fields, enough to list the pressed
// button usages of an input report. It is fed bytes from outside (sysfs, the virtual mouse),
// so it is bounded and never reads past its input.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zrv {

// One Input main item, flattened: Count values of BitSize bits each, starting at BitOffset
// in the report's data (the bytes after the report id).
struct HidInputField {
    uint8_t ReportId = 0;
    uint32_t BitOffset = 0;
    uint32_t BitSize = 0;
    uint32_t Count = 0;
    bool IsConstant = false;
    bool IsVariable = false;
    int32_t LogicalMinimum = 0;
    int32_t LogicalMaximum = 0;
    // Usages listed one by one (low 16 bits: usage), or else the range below.
    std::vector<uint16_t> Usages;
    uint16_t UsageMinimum = 0;
    uint16_t UsageMaximum = 0;
};

// Report lengths are in bytes with the report id byte included, also when the descriptor
// uses no report ids (the id is then 0), as the Windows capabilities count them.
struct HidCollectionInfo {
    uint16_t UsagePage = 0;
    uint16_t Usage = 0;
    uint32_t InputReportLength = 0;
    uint32_t OutputReportLength = 0;
    uint32_t FeatureReportLength = 0;
    std::vector<HidInputField> InputFields;
};

struct HidDescriptorInfo {
    std::vector<HidCollectionInfo> Collections;
    bool UsesReportIds = false;
};

// Parses a report descriptor. Returns nullopt when it is malformed (truncated item,
// unbalanced collections, stack overflow, absurd sizes).
std::optional<HidDescriptorInfo> ParseReportDescriptor(std::span<const uint8_t> descriptor);

// The button usages that are pressed in one input report of the collection. report holds
// the report id first, then the data (id 0 when the descriptor uses none). Variable
// one-bit fields and array fields count as buttons; fields reaching past the report are
// skipped.
std::vector<uint16_t> PressedButtonUsages(const HidCollectionInfo& collection,
                                          std::span<const uint8_t> report);

} // namespace zrv
