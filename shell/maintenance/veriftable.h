// TFmVerifTable ("Vérification des tables"): checks a table of the main or GNS
// database and rebuilds it when damaged (data/maintenance/verification.h). The main
// window closes its tables while this window is open.
#pragma once

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace kelvarinth {

class VerificationTables;

class TFmVerifTable : public QDialog {
    Q_OBJECT
public:
    // The databases offered under "Alias Name:": name and file.
    TFmVerifTable(const QList<std::pair<QString, QString>>& bases, QWidget* parent = nullptr);
    ~TFmVerifTable() override;

    QComboBox* Alias() const { return alias_; }
    QListWidget* Tables() const { return tables_; }
    QPushButton* BoutonVerifier() const { return btnVerifier_; }
    QPushButton* BoutonReconstruire() const { return btnReconstruire_; }
    QLabel* Message() const { return lblMessage_; }
    QString Descripteur() const;

public slots:
    void ChoisirBase(int index);
    void ChoisirTable(const QString& table);
    void BtnVerifierClick();
    void BtnReconstruireClick();

private:
    void Prepare();
    void Termine();

    QList<std::pair<QString, QString>> bases_;
    std::unique_ptr<VerificationTables> verification_;
    QString table_;
    QComboBox* alias_;
    QListWidget* tables_;
    QLabel* lblChemin_;
    QLabel* lblDescripteur_;
    QLabel* lblMessage_;
    QProgressBar* barres_[4];
    QPushButton* btnVerifier_;
    QPushButton* btnReconstruire_;
};

} // namespace kelvarinth
