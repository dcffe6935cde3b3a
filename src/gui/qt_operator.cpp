/*
 * Every question to the operator runs through calls_ with the owner window as parent. The lambda
 * writes its answer into a local that starts at the unanswered value, so a call that never runs
 * returns that default. Status text goes to the Panel's status line, progress goes to the relay,
 * and beeps go to the tone player.
 */
#include "gui/qt_operator.h"

#include "gui/chk_password_dlg.h"
#include "gui/file_dialogs.h"
#include "gui/gui_thread.h"
#include "gui/message_box.h"
#include "gui/set_password_dlg.h"
#include "gui/set_snc_dlg.h"
#include "gui/transfer_bar.h"
#include "station/control_ids.h"

namespace kvl {

QtOperator::QtOperator(Panel& panel, std::unique_ptr<TonePlayer> tones)
    : panel_(panel), tones_(std::move(tones)) {}

void QtOperator::SetOwner(QWidget* owner) {
  owner_ = owner;
  // The bar is found among the owner's existing children, so it must already have been built. A
  // null owner stops the relay from driving any bar.
  progress_.SetBar(owner ? owner->findChild<TransferBar*>() : nullptr);
}

void QtOperator::SetStatusText(const std::string& text) { panel_.SetText(id::kStatusLine, text); }

Answer QtOperator::MessageBox(const std::string& text, const std::string& caption, Icon icon,
                              Buttons buttons) {
  // Unanswered (the window has ended): No to a question, OK to a message.
  Answer answer = buttons == Buttons::kYesNo ? Answer::kNo : Answer::kOk;
  calls_.Run([&] { answer = ShowMessageBox(owner_, text, caption, icon, buttons); });
  return answer;
}

std::optional<std::string> QtOperator::ChooseFileToOpen(const std::string& filter) {
  std::optional<std::string> path;
  calls_.Run([&] { path = ChooseOpenFile(owner_, filter); });
  return path;
}

std::optional<std::string> QtOperator::ChooseFileToSave(const std::string& filter) {
  std::optional<std::string> path;
  calls_.Run([&] { path = ChooseSaveFile(owner_, filter); });
  return path;
}

std::optional<std::string> QtOperator::AskPassword() {
  std::optional<std::string> password;
  calls_.Run([&] {
    CChkPassWord dialog(owner_);
    // The password is read only when the dialog is accepted, so Cancel leaves the result empty.
    if (dialog.exec() == QDialog::Accepted) password = dialog.Password();
  });
  return password;
}

std::optional<std::string> QtOperator::AskNewPassword() {
  std::optional<std::string> password;
  calls_.Run([&] {
    CSetPassWord dialog(owner_);
    if (dialog.exec() == QDialog::Accepted) password = dialog.Password();
  });
  return password;
}

std::optional<Operator::ProductCodeEntry> QtOperator::AskProductCode() {
  std::optional<ProductCodeEntry> entry;
  calls_.Run([&] {
    CSetSnc dialog(owner_);
    if (dialog.exec() == QDialog::Accepted)
      entry = ProductCodeEntry{dialog.AccessCode(), dialog.Code()};
  });
  return entry;
}

void QtOperator::ReportProgress(const Progress& progress) { progress_.Report(progress); }

void QtOperator::EndProgress() { progress_.End(); }

void QtOperator::Beep(int frequencyHz, int milliseconds) {
  // With no player, a beep is skipped without a sound.
  if (tones_) tones_->Play(frequencyHz, milliseconds);
}

}  // namespace kvl
