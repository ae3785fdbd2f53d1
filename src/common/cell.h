#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace talmiro {

// The value of a table cell: Empty, a 16- or 32-bit integer, a double, a
// single-precision number or a text.  Empty reads as 0 and as "".  A text
// that holds a number reads as that number in arithmetic; it is parsed once,
// when the cell is made, because the property column is read this way in
// every correlation.  Sixteen bytes, so the descriptor table of 3003 x 1101
// cells stays small.
class Cell {
public:
    enum class Kind : std::uint8_t { Empty, Int16, Int32, Double, Single, Text };

    Cell() noexcept : kind_(Kind::Empty) { value_.d = 0; }
    Cell(std::int16_t v) noexcept : kind_(Kind::Int16) { value_.i = v; }
    Cell(std::int32_t v) noexcept : kind_(Kind::Int32) { value_.i = v; }
    Cell(double v) noexcept : kind_(Kind::Double) { value_.d = v; }
    Cell(float v) noexcept : kind_(Kind::Single) { value_.f = v; }
    Cell(std::string_view text);
    Cell(const std::string& text) : Cell(std::string_view(text)) {}
    Cell(const char* text) : Cell(std::string_view(text)) {}

    // Copies and moves of numbers stay inline: the descriptor and scratch
    // tables take millions of them per run.
    Cell(const Cell& other) : kind_(other.kind_) {
        if (kind_ == Kind::Text)
            CopyText(other);
        else
            value_ = other.value_;
    }
    Cell(Cell&& other) noexcept : kind_(other.kind_) {
        value_ = other.value_;
        other.kind_ = Kind::Empty;
        other.value_.d = 0;
    }
    Cell& operator=(const Cell& other) {
        if (this == &other) return *this;
        if (other.kind_ == Kind::Text) {
            Cell copy(other);
            return *this = std::move(copy);
        }
        Release();
        kind_ = other.kind_;
        value_ = other.value_;
        return *this;
    }
    Cell& operator=(Cell&& other) noexcept {
        if (this == &other) return *this;
        Release();
        kind_ = other.kind_;
        value_ = other.value_;
        other.kind_ = Kind::Empty;
        other.value_.d = 0;
        return *this;
    }
    ~Cell() { Release(); }

    Kind GetKind() const { return kind_; }
    bool IsEmpty() const { return kind_ == Kind::Empty; }
    bool IsText() const { return kind_ == Kind::Text; }
    bool IsNumber() const { return kind_ != Kind::Empty && kind_ != Kind::Text; }
    // True for a text that holds a number (it reads as that number).
    bool IsNumericText() const;

    // The value in arithmetic: Empty 0, a text its number (0 when it holds none).
    double Number() const {
        switch (kind_) {
            case Kind::Int16:
            case Kind::Int32:
                return value_.i;
            case Kind::Double:
                return value_.d;
            case Kind::Single:
                return value_.f;
            case Kind::Text:
                return TextNumber();
            case Kind::Empty:
                break;
        }
        return 0.0;
    }
    // The value where text is wanted: Empty "", a number in LocaleNumberText.
    std::string Text() const;

private:
    struct TextData;
    double TextNumber() const;
    void CopyText(const Cell& other);
    void DeleteText() noexcept;
    void Release() noexcept {
        if (kind_ == Kind::Text) DeleteText();
        kind_ = Kind::Empty;
        value_.d = 0;
    }

    union {
        std::int32_t i;
        double d;
        float f;
        TextData* t;
    } value_;
    Kind kind_;
};

}  // namespace talmiro
