#pragma once

#include <QString>

namespace wf {

class CallsheetWindowSet;

// Puts the received answering-service lines into the call sheet windows: the
// labelled lines of a message fill one new sheet, and the separator saves it and
// moves on to the next window (the next page after window 4). The parser keeps its
// own target window, the first free window of the last page when it is made, so a
// window the user moved to meanwhile is never written over: before each line the
// target's page and window are brought back, the user's own edit being saved
// first. A window that holds a message is marked edited, so a page move or a
// refresh saves it instead of dropping it.
class AnsweringServiceParser {
public:
    explicit AnsweringServiceParser(CallsheetWindowSet& windows);

    void ParseAnsweringServiceLine(const QString& line);
    // Saves the message that no separator closed (the carrier dropped or the
    // transmission ended).
    void FinishMessage();

    int targetPageFirstSheet() const { return pageFirst_; }
    int targetWindow() const { return window_; }
    // A save failed (the user was told): the rest goes into no sheet.
    bool stopped() const { return stopped_; }

private:
    // Makes the target window the one in use; false when that cannot be done.
    bool bringTargetUp();
    // The first window of the last page that shows no sheet.
    void locateFreeWindow();
    void loadPage(int firstSheet);
    // Saves the target; true when it was saved (or held nothing) and the parser goes on.
    bool saveTarget(bool& written);

    CallsheetWindowSet& windows_;
    int pageFirst_ = 1;
    int window_ = 1;
    bool messageOpen_ = false;
    bool stopped_ = false;
};

} // namespace wf
