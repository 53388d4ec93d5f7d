// The start-up floor for the program's window: a plain Qt program that builds the main window's
// controls from the same form (app/tform1.ui) and the same tables, with the same
// font, look and menu, opened maximized, and does nothing else: no desk, no dialogs, no files,
// no handlers. The start-up benchmark sets the program against it, so the ratio says what the
// program adds on top of what Qt needs to show those controls.

#include "bench/first_frame_probe.h"
#include "platform/application.h"
#include "platform/classic_look.h"
#include "setup/panel_fields.h"
#include "setup/weapon_catalog.h"
#include "ui_tform1.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>

namespace {

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The panels' captions, first texts and lists, as the program fills them.
void fillPanels(Ui::TForm1& ui) {
    const std::array<std::array<QLabel*, 7>, 2> captions{
        {{ui.Label2, ui.Label3, ui.Label4, ui.Label5, ui.Label6, ui.Label7, ui.Label8},
         {ui.Label32, ui.Label33, ui.Label34, ui.Label35, ui.Label38, ui.Label37, ui.Label36}}};
    const std::array<std::array<QLineEdit*, 7>, 2> fields{
        {{ui.Edit1, ui.Edit2, ui.Edit3, ui.Edit4, ui.Edit5, ui.Edit6, ui.Edit7},
         {ui.Edit16, ui.Edit15, ui.Edit17, ui.Edit18, ui.Edit19, ui.Edit20, ui.Edit21}}};
    for (std::size_t panel = 0; panel < 2; ++panel) {
        for (std::size_t row = 0; row < kampf::kPanelFields.size(); ++row) {
            captions[panel][row]->setText(toQString(kampf::kPanelFields[row].caption));
            fields[panel][row]->setText(toQString(kampf::kPanelFields[row].initialText));
        }
    }
    const auto fill = [](QComboBox* combo, const auto& items) {
        for (std::string_view item : items)
            combo->addItem(toQString(item));
        combo->setCurrentIndex(-1);
        combo->setEditText(combo->property("prompt").toString());
    };
    fill(ui.ComboBox1, kampf::kArmourClasses);
    fill(ui.ComboBox2, kampf::kArmourClasses);
    fill(ui.ComboBox3, kampf::kProtections);
    fill(ui.ComboBox4, kampf::kProtections);
    for (QListWidget* weapons : {ui.ListBox1, ui.ListBox2}) {
        kampf::giveClassicRows(*weapons);
        for (const kampf::WeaponEntry& weapon : kampf::WeaponCatalog::entries())
            weapons->addItem(toQString(weapon.caption));
    }
}

} // namespace

int main(int argc, char** argv) {
    kampf::Application application(argc, argv);
    const kampf::bench::FirstFrameProbe probe;
    QMainWindow window;
    Ui::TForm1 ui;
    ui.setupUi(&window);
    for (QGroupBox* box : window.findChildren<QGroupBox*>())
        kampf::giveClassicFrame(*box);
    fillPanels(ui);
    for (QLabel* label : window.findChildren<QLabel*>())
        label->adjustSize();
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window.showMaximized();
    return QApplication::exec();
}
