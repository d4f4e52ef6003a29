/*
 * Reads and composes DRVCTRL words in their coil-current form, and tells from a DRVCONF word which
 * of DRVCTRL's two forms follows it. Decoding runs through decode steps that are derived once from
 * coilCurrentLayout() and kept in function-local statics. Composing starts from DRVCTRL's base
 * word and ORs in each setting's placed code, in the layout's order.
 */
#include "model/coil_current.h"

#include "model/field_codes.h"
#include "model/reply_layout.h"

#include <array>
#include <cstddef>
#include <functional>
#include <stdexcept>

namespace travix {
namespace {

constexpr std::size_t CoilCurrentSettings = 4;

// The layout's decode steps, derived from it once.
const std::array<detail::DecodeStep, CoilCurrentSettings>& decodeSteps() {
    static const std::array<detail::DecodeStep, CoilCurrentSettings> steps = [] {
        const std::span<const FieldLayout> layout = coilCurrentLayout();
        // Every index below assumes exactly four entries, so a layout of any other size throws on
        // the call that builds the steps, before anything is read past the array.
        if (layout.size() != CoilCurrentSettings)
            throw std::logic_error("the coil-current form has four settings");
        std::array<detail::DecodeStep, CoilCurrentSettings> derived{};
        for (std::size_t i = 0; i < CoilCurrentSettings; ++i)
            derived[i] = detail::decodeStep(layout[i]);
        return derived;
    }();
    return steps;
}

Assignments assignCoilCurrents(RegisterWord word) {
    Assignments out;
    for (const detail::DecodeStep& step : decodeSteps())
        out.push(step.layout, step.decode(word));
    return out;
}

} // namespace

DrvCtrlForm drvCtrlFormAfter(RegisterWord drvConf) {
    static const detail::DecodeStep step = detail::decodeStep(stepDirectionOffLayout());
    return step.decode(drvConf) != 0 ? DrvCtrlForm::CoilCurrent : DrvCtrlForm::StepDirection;
}

bool isCoilCurrentSetting(const FieldLayout& layout) {
    const std::span<const FieldLayout> form = coilCurrentLayout();
    const std::less<const FieldLayout*> before;
    // std::less gives a total order even over unrelated pointers, so the test is well defined for
    // any layout. It holds only when the address lies in [data, data + size), so an equal copy of
    // a setting does not count.
    return !before(&layout, form.data()) && before(&layout, form.data() + form.size());
}

CoilCurrentDatagram::CoilCurrentDatagram(RegisterWord word)
    : word(word), assignments(assignCoilCurrents(word)) {}

RegisterWord composeCoilCurrent(std::span<const int> values) {
    const std::span<const FieldLayout> layout = coilCurrentLayout();
    if (values.size() != layout.size())
        throw std::invalid_argument(
            "composeCoilCurrent: one value per setting of the coil-current form expected");
    // The base word supplies the register's selector bits, and each placed code is ORed in on top
    // of it.
    RegisterWord word = registerInfo(RegisterId::DrvCtrl).base;
    for (std::size_t i = 0; i < layout.size(); ++i)
        word |= detail::placeCode(layout[i], detail::codeOf(layout[i], values[i]));
    return word;
}

} // namespace travix
