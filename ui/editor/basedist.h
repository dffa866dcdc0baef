// The release-point editor.
#pragma once

#include <QCollator>
#include <QMainWindow>
#include <QString>
#include <QStringList>

class QAction;
class QListView;
class QStringListModel;
class QPushButton;
class QWidget;

namespace toolkit {
class AutoSizeLabel;
class KeyPressLineEdit;
}

// The order of the editor's list: the whole line, French alphabetical order
// with letter case ignored. Lines that differ only in case (or are otherwise
// equal for the collator) are put in a fixed order by their characters, so a
// line taken out and put back always returns to the same place.
class LineOrder {
public:
    LineOrder();
    bool lessThan(const QString &a, const QString &b) const;
    // Sorts the lines once (used to fill the list at load).
    void sort(QStringList &lines) const;

private:
    QCollator m_collator;
};

class Basedist : public QMainWindow {
    Q_OBJECT
public:
    explicit Basedist(QWidget *parent = nullptr);

    // Reads distgen into the sorted list. Returns false, with a French reason
    // in *error, when the file exists but cannot be read: the editor must not
    // open then.
    bool load(QString *error);

    // The lines of the list, in list order.
    QStringList lines() const;

signals:
    // "Quitter": the list was written to distgen successfully.
    void left();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void buildMenus();

    // Control events.
    void modifierClicked();
    void backgroundClicked();
    void listDoubleClicked(int row);
    void memoriserClicked();
    void quitterTriggered();

    // Key presses of the four entry boxes (keyAscii 0 swallows the key).
    void nameKeyPress(int &keyAscii);
    void latitudeKeyPress(int &keyAscii);
    void longitudeKeyPress(toolkit::KeyPressLineEdit *box, toolkit::KeyPressLineEdit *other,
                           int &keyAscii);

    void setWarningVisible(bool visible);
    bool nameIsListed(const QString &upperName) const;
    int insertSorted(const QString &line);

    LineOrder m_order;

    QStringListModel *m_lines = nullptr;             // the lines of List1
    QListView *m_list = nullptr;                     // List1
    toolkit::KeyPressLineEdit *m_name = nullptr;     // Text6
    toolkit::KeyPressLineEdit *m_lat = nullptr;      // Text1
    toolkit::KeyPressLineEdit *m_est = nullptr;      // Text2
    toolkit::KeyPressLineEdit *m_ouest = nullptr;    // Text7
    QPushButton *m_memoriser = nullptr;              // Command1
    QPushButton *m_modifier = nullptr;               // Command3
    toolkit::AutoSizeLabel *m_exists = nullptr;      // Label7
    toolkit::AutoSizeLabel *m_nameLabel = nullptr;   // Label1
    QAction *m_quitte = nullptr;
    bool m_centred = false;
};
