// The About box: logo, product name, version, description and disclaimer,
// with "OK" and the system-information button.
#pragma once

#include <QDialog>

class SysInfoLauncher;
namespace registry {
class Registry;
}

class FrmAbout : public QDialog {
    Q_OBJECT
public:
    // The registry and launcher default to this system's.
    explicit FrmAbout(QWidget *parent = nullptr, registry::Registry *reg = nullptr,
                      SysInfoLauncher *launcher = nullptr);

    static QString disclaimerText();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    registry::Registry *m_registry;
    SysInfoLauncher *m_launcher;
};
