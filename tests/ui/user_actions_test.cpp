/*
 * The rows of the action table are read once, when the suite is registered, and each becomes one
 * parameterised test on the fixture's window. A test plays its row's actions in order through
 * play, which collects every message dialog a step shows, and then checks each expectation the row
 * names against the window. Expected register words and currents come from running travix-datagram
 * as a separate process through tool. A second test counts the rows, because an unreadable table
 * would register no parameterised cases at all.
 */
#include "DialogAnswer.h"
#include "WindowFixture.h"

#include "model/text_rules.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include <cctype>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The table of user actions that the page's tests play in a browser
// (tests/web/user_actions.json), played on the window with real input: the
// same actions give the same words, currents, messages, pages, enabled
// controls and texts, the words and currents as travix-datagram gives them.
// One table for both, so that the page and the window cannot drift apart.
namespace {

// One row of the table: the behaviour key it sits under, its "name" field, and the whole row
// object that the test reads its actions and expectations from.
struct ActionRow {
    std::string behaviour;
    std::string name;
    QJsonObject row;
};

// Lets googletest print a failing parameter as "behaviour: name" instead of the raw bytes of the
// struct.
void PrintTo(const ActionRow& row, std::ostream* out) {
    *out << row.behaviour << ": " << row.name;
}

// Flattens the table, an object of behaviour keys that each hold an array of rows, into one list.
// Keys whose value is not an array are skipped, and a file that cannot be opened gives an empty
// list.
std::vector<ActionRow> actionRows() {
    QFile file(QStringLiteral(TRAVIX_USER_ACTIONS));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A malformed file gives a null document whose object is empty, so it also yields no rows.
    const QJsonObject table = QJsonDocument::fromJson(file.readAll()).object();
    std::vector<ActionRow> rows;
    for (auto behaviour = table.begin(); behaviour != table.end(); ++behaviour) {
        if (!behaviour->isArray())
            continue;
        for (const QJsonValue row : behaviour->toArray())
            rows.push_back({behaviour.key().toStdString(),
                            row.toObject().value(QStringLiteral("name")).toString().toStdString(),
                            row.toObject()});
    }
    return rows;
}

// Returns the tool's standard output. A time-out or a nonzero exit is recorded as a non-fatal
// failure naming the command, and whatever was printed is still returned.
QString tool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(TRAVIX_DATAGRAM), arguments);
    EXPECT_TRUE(process.waitForFinished()) << arguments.join(u' ').toStdString();
    EXPECT_EQ(process.exitCode(), 0) << arguments.join(u' ').toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A missing key or a non-array value gives an empty list, which is how the optional "enabled" and
// "disabled" lists are skipped.
QStringList stringsOf(const QJsonValue& value) {
    QStringList strings;
    for (const QJsonValue item : value.toArray())
        strings.append(item.toString());
    return strings;
}

// The register display's hex and binary text of a register: the words of
// `encode REGISTER SETTINGS...`, or of the tool's arguments after "--".
QStringList expectedLine(const QString& name, QStringList settings) {
    // For example, settings ["--", "a", "b"] give the arguments ["a", "b"], while settings ["x"]
    // give ["encode", name, "x"]; empty settings give ["encode", name].
    const QStringList arguments = !settings.isEmpty() && settings.front() == QStringLiteral("--")
                                      ? settings.mid(1)
                                      : QStringList{QStringLiteral("encode"), name} + settings;
    // Splitting on any run of whitespace puts the hex text first and the binary text second.
    return tool(arguments).trimmed().split(QRegularExpression(QStringLiteral("\\s+")));
}

// Takes the first non-space token after "label:" in the output; with no match, the capture is an
// empty string.
QString currentText(const QString& output, const char* label) {
    const QRegularExpression pattern(QString::fromLatin1(label) + QStringLiteral(":\\s+(\\S+)"));
    return pattern.match(output).captured(1);
}

// The keys of the table, by their names in the page's tests.
const std::map<QString, Qt::Key> Keys{
    {QStringLiteral("Enter"), Qt::Key_Return},  {QStringLiteral("Tab"), Qt::Key_Tab},
    {QStringLiteral("ArrowUp"), Qt::Key_Up},    {QStringLiteral("ArrowDown"), Qt::Key_Down},
    {QStringLiteral("PageUp"), Qt::Key_PageUp}, {QStringLiteral("PageDown"), Qt::Key_PageDown},
    {QStringLiteral("Escape"), Qt::Key_Escape},
};

// Parameterised by one ActionRow per test; seen gathers the dialogs of all of a row's steps.
class UserActions : public WindowFixture, public ::testing::WithParamInterface<ActionRow> {
  protected:
    // Focus and keys follow the active window.
    void SetUp() override {
        WindowFixture::SetUp();
        window->activateWindow();
        // A window that never becomes active stops the test before any action is played.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // The text field of a control: a line edit, or a spin box's own.
    QLineEdit* fieldOf(QWidget* widget) const {
        if (auto* field = qobject_cast<QLineEdit*>(widget))
            return field;
        return widget->findChild<QLineEdit*>();
    }

    // One action, with any message dialog it opens answered by its default
    // button and kept.
    void play(const QJsonObject& step) {
        // Constructed before the action and read only after the queued events are processed, so a
        // dialog that opens late in the step is still counted.
        const DialogAnswer answer;
        const auto name = [&](const char* key) {
            return step.value(QLatin1String(key)).toString();
        };
        // Only the first of these keys that the step contains is played; a step with none of them
        // fails the row.
        if (step.contains(QStringLiteral("select"))) {
            pickEntry(name("select"), step.value(QStringLiteral("index")).toInt());
        } else if (step.contains(QStringLiteral("check"))) {
            auto* check = control<QCheckBox>(name("check"));
            ASSERT_NE(check, nullptr);
            // The box is clicked only when its state differs from "on", so a step that is already
            // satisfied toggles nothing.
            if (check->isChecked() != step.value(QStringLiteral("on")).toBool())
                clickCheck(check);
        } else if (step.contains(QStringLiteral("fill"))) {
            // As every paste of a line edit goes in: over the selection,
            // through the field's validator.
            QWidget* widget = control<QWidget>(name("fill"));
            ASSERT_NE(widget, nullptr);
            showPageOf(widget);
            widget->setFocus();
            QLineEdit* field = fieldOf(widget);
            field->selectAll();
            field->insert(name("text"));
        } else if (step.contains(QStringLiteral("type"))) {
            QWidget* widget = control<QWidget>(name("type"));
            ASSERT_NE(widget, nullptr);
            showPageOf(widget);
            widget->setFocus();
            // Unlike fill, the text goes in key by key, over the old text that was selected first.
            fieldOf(widget)->selectAll();
            QTest::keyClicks(widget, name("text"));
        } else if (step.contains(QStringLiteral("click"))) {
            QWidget* widget = control<QWidget>(name("click"));
            ASSERT_NE(widget, nullptr);
            showPageOf(widget);
            QTest::mouseClick(widget, Qt::LeftButton);
        } else if (step.contains(QStringLiteral("focus"))) {
            QWidget* widget = control<QWidget>(name("focus"));
            ASSERT_NE(widget, nullptr);
            showPageOf(widget);
            widget->setFocus();
        } else if (step.contains(QStringLiteral("press"))) {
            const auto key = Keys.find(name("press"));
            ASSERT_NE(key, Keys.end()) << "no key " << name("press").toStdString();
            // The key goes to whichever widget holds the focus after the earlier steps, as a
            // browser sends keys to the focused element.
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            QTest::keyClick(focused, key->second);
        } else {
            FAIL() << "unknown action "
                   << QJsonDocument(step).toJson(QJsonDocument::Compact).toStdString();
        }
        // Delivers the events the action posted before the dialogs are counted and before the next
        // step runs.
        QCoreApplication::processEvents();
        // Only steps that showed a dialog add an entry to seen.
        if (answer.seen().count > 0)
            seen.push_back(answer.seen());
    }

    std::vector<SeenDialog> seen;
};

TEST_P(UserActions, GiveWhatTheToolSays) {
    const QJsonObject& row = GetParam().row;
    for (const QJsonValue step : row.value(QStringLiteral("actions")).toArray()) {
        play(step.toObject());
        // ASSERT and FAIL inside play return only from play, so the loop checks for a fatal
        // failure itself to stop the row.
        if (HasFatalFailure())
            return;
    }

    // Each key is a register name and its value is the list of settings passed to expectedLine.
    const QJsonObject words = row.value(QStringLiteral("words")).toObject();
    for (auto word = words.begin(); word != words.end(); ++word) {
        const std::optional<travix::RegisterId> id =
            travix::registerNamed(word.key().toStdString());
        ASSERT_TRUE(id.has_value()) << word.key().toStdString();
        const QStringList line = expectedLine(word.key(), stringsOf(word.value()));
        // Fewer than two words means the tool printed no hex and binary pair to compare.
        ASSERT_GE(line.size(), 2) << word.key().toStdString();
        EXPECT_EQ(hexField(*id)->text().trimmed().toStdString(), line[0].toStdString())
            << word.key().toStdString();
        EXPECT_EQ(binaryField(*id)->text().trimmed().toStdString(), line[1].toStdString())
            << word.key().toStdString();
    }

    // The row's arguments follow "current", and the two labelled values are compared with the
    // window's trimmed texts.
    if (row.contains(QStringLiteral("current"))) {
        const QString output = tool(QStringList{QStringLiteral("current")} +
                                    stringsOf(row.value(QStringLiteral("current"))));
        EXPECT_EQ(text(QStringLiteral("StaticCurrentRMS")).trimmed().toStdString(),
                  currentText(output, "RMS current").toStdString());
        EXPECT_EQ(text(QStringLiteral("StaticCurrentPeak")).trimmed().toStdString(),
                  currentText(output, "Peak current").toStdString());
    }

    if (row.contains(QStringLiteral("message"))) {
        const QJsonObject message = row.value(QStringLiteral("message")).toObject();
        // A row that names a message expects exactly one step to have shown a dialog, compared by
        // caption and text.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].caption.toStdString(),
                  message.value(QStringLiteral("caption")).toString().toStdString());
        EXPECT_EQ(seen[0].message.toStdString(),
                  message.value(QStringLiteral("text")).toString().toStdString());
    } else {
        // The streamed text is built only when the expectation fails, that is when seen is not
        // empty, so front is never read from an empty vector.
        EXPECT_TRUE(seen.empty()) << seen.front().message.toStdString();
    }

    if (row.contains(QStringLiteral("page")))
        EXPECT_EQ(control<QTabWidget>(QStringLiteral("PageControl"))
                      ->currentWidget()
                      ->objectName()
                      .toStdString(),
                  row.value(QStringLiteral("page")).toString().toStdString());
    for (const QString& name : stringsOf(row.value(QStringLiteral("enabled"))))
        EXPECT_TRUE(control<QWidget>(name)->isEnabled()) << name.toStdString();
    for (const QString& name : stringsOf(row.value(QStringLiteral("disabled"))))
        EXPECT_FALSE(control<QWidget>(name)->isEnabled()) << name.toStdString();
    // Keys are control names and values are the expected field text, compared without trimming.
    const QJsonObject texts = row.value(QStringLiteral("texts")).toObject();
    for (auto shown = texts.begin(); shown != texts.end(); ++shown)
        EXPECT_EQ(fieldOf(control<QWidget>(shown.key()))->text().toStdString(),
                  shown.value().toString().toStdString())
            << shown.key().toStdString();
}

std::string rowName(const ::testing::TestParamInfo<ActionRow>& info) {
    // googletest names allow only letters, digits and '_', so every other byte becomes '_'; for
    // example, "fill" and "rsense 0.5" give "fill_rsense_0_5".
    std::string name = info.param.behaviour + '_' + info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// An empty list from actionRows instantiates no tests, which HoldsRows catches.
INSTANTIATE_TEST_SUITE_P(Table, UserActions, ::testing::ValuesIn(actionRows()), rowName);

// A table that cannot be read would leave no row to fail.
TEST(UserActionsTable, HoldsRows) {
    EXPECT_GT(actionRows().size(), 20u) << TRAVIX_USER_ACTIONS;
}

} // namespace
