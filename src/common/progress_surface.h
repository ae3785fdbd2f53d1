#pragma once

#include <string>
#include <vector>

namespace talmiro {

// Positions are in twips from the window's top left corner.  A molecule loop
// clears the window before its next molecule once the print position has
// passed this line, so the next two lines still fit.
inline constexpr int kWindowBottomTwips = 8600;

// What the computation core needs of the computation window: its caption,
// text lines printed down the window at a vertical position in twips, and a
// hand-over to the event loop so the window can repaint during long steps.
class ProgressSurface {
public:
    virtual ~ProgressSurface() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    // Clears the window and puts the print position back at the top left.
    virtual void Clear() = 0;
    virtual void SetPosition(int xTwips, int yTwips) = 0;
    // Prints one line at the print position, then moves the position down
    // one line height and back to the left edge.
    virtual void PrintLine(const std::string& text) = 0;
    virtual int CurrentY() const = 0;
    // Lets the window system process its pending events.
    virtual void DoEvents() = 0;
};

// A surface that shows nothing: headless runs and tests that do not look at
// the progress.
class NullProgress : public ProgressSurface {
public:
    void SetCaption(const std::string&) override {}
    void Clear() override { y_ = 0; }
    void SetPosition(int, int yTwips) override { y_ = yTwips; }
    void PrintLine(const std::string&) override { y_ += kLineHeight; }
    int CurrentY() const override { return y_; }
    void DoEvents() override {}

    static constexpr int kLineHeight = 240;

private:
    int y_ = 0;
};

// A surface that records every call, with a fixed line height, for tests.
class RecordingProgress : public ProgressSurface {
public:
    struct Call {
        enum class Kind { Caption, Clear, Position, Print } kind;
        std::string text;
        int x = 0;
        int y = 0;  // for Print: the vertical position the line was printed at
    };

    explicit RecordingProgress(int lineHeight = 240) : lineHeight_(lineHeight) {}

    void SetCaption(const std::string& caption) override {
        caption_ = caption;
        calls_.push_back({Call::Kind::Caption, caption, 0, 0});
    }
    void Clear() override {
        x_ = y_ = 0;
        calls_.push_back({Call::Kind::Clear, {}, 0, 0});
    }
    void SetPosition(int xTwips, int yTwips) override {
        x_ = xTwips;
        y_ = yTwips;
        calls_.push_back({Call::Kind::Position, {}, xTwips, yTwips});
    }
    void PrintLine(const std::string& text) override {
        calls_.push_back({Call::Kind::Print, text, x_, y_});
        x_ = 0;
        y_ += lineHeight_;
    }
    int CurrentY() const override { return y_; }
    void DoEvents() override { ++doEventsCount_; }

    const std::vector<Call>& Calls() const { return calls_; }
    const std::string& Caption() const { return caption_; }
    long DoEventsCount() const { return doEventsCount_; }

private:
    int lineHeight_;
    int x_ = 0;
    int y_ = 0;
    std::string caption_;
    std::vector<Call> calls_;
    long doEventsCount_ = 0;
};

}  // namespace talmiro
