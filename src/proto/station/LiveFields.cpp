/*
 * Finds the table entry of a live value, cuts its words out of a register block and formats them.
 * A caller passes the words from FieldWords to LiveFieldText, which indexes them unchecked and so
 * relies on getting field.count of them.
 */
#include "proto/station/LiveFields.h"

#include "proto/station/RegisterMap.h"
#include "proto/text/Decimal.h"

#include <algorithm>

namespace skz {

const LiveField& LiveFieldOf(LiveValue value) {
    // The result is dereferenced without a test for end, so every LiveValue needs its row in
    // LIVE_FIELDS.
    return *std::find_if(LIVE_FIELDS.begin(), LIVE_FIELDS.end(),
                         [value](const LiveField& field) { return field.value == value; });
}

std::string LiveFieldText(const LiveField& field, std::span<const std::int32_t> words,
                          std::string_view decimalSeparator) {
    switch (field.conversion) {
    case LiveConversion::Hundredths:
        break;
    case LiveConversion::SignedPotential:
        return FormatHundredths(ApplyPotentialSign(words[0]), decimalSeparator);
    case LiveConversion::Energy:
        return FormatEnergy(words[0], words[1], decimalSeparator);
    }
    return FormatHundredths(words[0], decimalSeparator);
}

std::optional<std::span<const std::int32_t>> FieldWords(const LiveField& field,
                                                        std::int32_t firstRegister,
                                                        std::span<const std::int32_t> block) {
    const std::int32_t offset = field.reg - firstRegister;
    // The whole field must fit. In a block of five from register 31, two words from 33 end at 4
    // and fit; two from 35 would end at 6 and give none.
    if (offset < 0 || offset + field.count > static_cast<std::int32_t>(block.size())) {
        return std::nullopt;
    }
    return block.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(field.count));
}

} // namespace skz
