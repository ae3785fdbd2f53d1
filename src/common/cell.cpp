/*
 * Supplies the heap-backed half of Cell's Text kind: a text cell owns one TextData holding the
 * string and the number parsed from it once, at construction. The inline copy, move and Release
 * paths call CopyText and DeleteText, so each text cell owns exactly one block.
 */
#include "common/cell.h"

#include "common/number_rules.h"

namespace talmiro {

struct Cell::TextData {
    std::string text;
    double number = 0.0;
    bool isNumber = false;
};

// number stays 0 when ParseStrictNumber fails, so TextNumber reads such text as 0.
Cell::Cell(std::string_view text) : kind_(Kind::Text) {
    auto* data = new TextData{std::string(text), 0.0, false};
    data->isNumber = ParseStrictNumber(text, data->number);
    value_.t = data;
}

void Cell::CopyText(const Cell& other) {
    value_.t = new TextData(*other.value_.t);
}

void Cell::DeleteText() noexcept {
    delete value_.t;
}

bool Cell::IsNumericText() const {
    return kind_ == Kind::Text && value_.t->isNumber;
}

// Called only for Text cells, from Number.
double Cell::TextNumber() const {
    return value_.t->isNumber ? value_.t->number : 0.0;
}

std::string Cell::Text() const {
    switch (kind_) {
        case Kind::Empty:
            return {};
        case Kind::Int16:
        case Kind::Int32:
            return std::to_string(value_.i);
        case Kind::Double:
            return LocaleNumberText(value_.d);
        case Kind::Single:
            return LocaleNumberText(value_.f);
        case Kind::Text:
            return value_.t->text;
    }
    // Reached only if kind_ holds no enumerator.
    return {};
}

}  // namespace talmiro
