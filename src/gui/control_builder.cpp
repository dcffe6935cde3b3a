#include "gui/control_builder.h"

#include <QFontMetrics>
#include <algorithm>

#include "gui/code_view_list.h"
#include "gui/my_button.h"
#include "gui/my_edit.h"
#include "gui/my_group.h"
#include "gui/my_static.h"
#include "gui/window_fonts.h"
#include "station/control_ids.h"

namespace kvl {
namespace {

QColor ToQColor(const Rgb& rgb) { return QColor(rgb.r, rgb.g, rgb.b); }

QWidget* MakeEdit(const ControlSpec& spec, ControlHost& host, QWidget* parent) {
  EditRules rules;
  rules.anything = spec.id == id::kFilePath;
  rules.digitsOnly = (spec.styles & style::kDigitsOnly) != 0;
  rules.upperCase = (spec.styles & style::kUpperCase) != 0;
  rules.readOnly = (spec.styles & style::kReadOnly) != 0;
  auto* edit = new CMyedit(host, spec.id, spec.parent, rules, parent);
  edit->setAlignment(((spec.styles & style::kCentred) ? Qt::AlignHCenter : Qt::AlignLeft) |
                     Qt::AlignVCenter);
  if (edit->isReadOnly()) {
    // Read-only boxes show the dialog's face colour behind their text, as Windows edits do.
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    edit->setPalette(p);
  }
  return edit;
}

QWidget* MakeWidget(const ControlSpec& spec, ControlHost& host, QWidget* parent) {
  switch (spec.kind) {
    case ControlKind::kGroupBox:
      return new CMygrp(spec.id, spec.cls == ControlClass::kCMybtn ? "CMybtn" : "CMygrp", parent);
    case ControlKind::kPushButton:
      return new MyPushButton(host, spec.id, spec.parent, parent);
    case ControlKind::kRadioButton:
      return new MyRadioButton(host, spec.id, spec.parent, parent);
    case ControlKind::kCheckBox:
      return new MyCheckBox(host, spec.id, spec.parent, parent);
    case ControlKind::kEdit:
      return MakeEdit(spec, host, parent);
    case ControlKind::kLabel:
    case ControlKind::kLinkLabel: {
      auto* label = new CMystatic(host, spec.id, parent);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return label;
    }
    case ControlKind::kListView:
      return new CodeViewList(spec.id, parent);
  }
  return nullptr;
}

// The caption colour of a group box, or the text colour of the checksum box; the status
// line and the link label change theirs at run time.
void ApplyColour(const ControlSpec& spec, QWidget* widget) {
  if (!spec.colour) return;
  if (auto* group = dynamic_cast<CMygrp*>(widget)) {
    group->SetCaptionColour(ToQColor(*spec.colour));
    return;
  }
  if (spec.id == id::kChecksum) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Text, ToQColor(*spec.colour));
    widget->setPalette(p);
  }
}

// A label's line must fit its height, or the bottom of the text (the link's underline) is
// cut off: the table's heights count the whole line, a CJK face's line is taller than its
// pixel size.
QFont FittingFont(QFont font, const ControlSpec& spec) {
  if (spec.kind != ControlKind::kLabel && spec.kind != ControlKind::kLinkLabel) return font;
  const int height = spec.rect.bottom - spec.rect.top;
  while (font.pixelSize() > 6 && QFontMetrics(font).height() > height) {
    font.setPixelSize(font.pixelSize() - 1);
  }
  return font;
}

}  // namespace

ControlWidgets BuildControls(const std::vector<ControlSpec>& table, ControlHost& host,
                             QWidget* window) {
  ControlWidgets widgets;
  for (const ControlSpec& spec : table) {
    QWidget* parent = window;
    if (spec.parent != 0) {
      auto it = widgets.find(spec.parent);
      if (it == widgets.end()) continue;  // a child listed before its group has no home
      parent = it->second;
    }
    QWidget* widget = MakeWidget(spec, host, parent);
    if (!widget) continue;
    const PixelRect& r = spec.rect;
    widget->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
    widget->setFont(FittingFont(FontFor(spec.font), spec));
    ApplyColour(spec, widget);
    widgets[spec.id] = widget;
  }
  return widgets;
}

QSize ControlsExtent(const std::vector<ControlSpec>& table) {
  int left = 0;
  int right = 0;
  int bottom = 0;
  bool first = true;
  for (const ControlSpec& spec : table) {
    if (spec.parent != 0) continue;
    left = first ? spec.rect.left : std::min(left, spec.rect.left);
    right = std::max(right, spec.rect.right);
    bottom = std::max(bottom, spec.rect.bottom);
    first = false;
  }
  return {right + left, bottom + left};
}

}  // namespace kvl
