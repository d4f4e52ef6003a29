// The messages of the decoder panel and of writing a file, and the rule that
// picks one.
#include "model/window_messages.h"

#include <gtest/gtest.h>

#include <string>

using namespace travix;

namespace {

// One row of the decoder panel table: the typed text, then the kind, caption and text expected for
// it. The name labels a failing row.
struct DecodeCase {
    const char* name;
    const char* typed;
    MessageKind kind;
    const char* caption;
    const char* text;
};

// Every malformed text gives the same Error text. A word readable as coil current gets only
// Information, and any other valid word gets no message.
TEST(DecoderPanelMessage, NamesABadTextAndAWordThatMayBeCoilCurrent) {
    const DecodeCase cases[] = {
        {"empty text", "", MessageKind::Error, "Error", "Something is wrong in the input data."},
        {"not hexadecimal", "8g", MessageKind::Error, "Error",
         "Something is wrong in the input data."},
        {"above 32 bits", "100000000", MessageKind::Error, "Error",
         "Something is wrong in the input data."},
        {"a DRVCTRL word in the coil-current form", "3FFFF", MessageKind::Information,
         "Information", "This can also be coil current data."},
        {"a DRVCTRL word in the step/direction form", "8", MessageKind::None, "", ""},
        {"a CHOPCONF word", "80180", MessageKind::None, "", ""},
        {"a word that selects no register", "4FFFF", MessageKind::None, "", ""},
    };
    for (const DecodeCase& row : cases) {
        // decodeDatagram parses the typed text and decoderPanelMessage judges its result. No panel
        // message asks a question, so asks stays false in every row.
        const Message message = decoderPanelMessage(decodeDatagram(row.typed));
        EXPECT_EQ(message.kind, row.kind) << row.name;
        EXPECT_EQ(message.caption, row.caption) << row.name;
        EXPECT_EQ(message.text, row.text) << row.name;
        EXPECT_FALSE(message.asks) << row.name;
    }
}

// The caption follows from the kind alone, and None has an empty one. message() also fills the
// caption from its kind when the message asks.
TEST(WindowMessage, CaptionIsTheKinds) {
    EXPECT_EQ(messageCaption(MessageKind::Warning), "Warning");
    EXPECT_EQ(messageCaption(MessageKind::Error), "Error");
    EXPECT_EQ(messageCaption(MessageKind::Information), "Information");
    EXPECT_EQ(messageCaption(MessageKind::Confirmation), "Confirmation");
    EXPECT_EQ(messageCaption(MessageKind::None), "");
    EXPECT_EQ(message(MessageKind::Warning, "Go on?", true).caption, "Warning");
}

TEST(FileNotWrittenMessage, NamesThePathAndWhyAndSaysTheOldFileStays) {
    // The reason follows the path after a colon and ends with a full stop. A second line says that
    // any existing file keeps its content.
    const Message message = fileNotWrittenMessage("/home/me/motor.travix", "Permission denied");
    EXPECT_EQ(message.kind, MessageKind::Error);
    EXPECT_EQ(message.caption, "Error");
    EXPECT_EQ(message.text, "/home/me/motor.travix cannot be written: Permission denied.\n"
                            "An existing file of that name is left as it was.");
}

} // namespace
