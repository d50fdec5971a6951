// PageOutils: the content of the inspector's "Outils" tab, the page control
// "PcOutils" with three tabs:
//   - "Calendrier": the month calendar "CalOutils" (today at creation) and its popup
//     "PmCalendrier": "Copier la date dans" › Alpha, Gamma, Oméga (each captioned with
//     its current date followed by its name; copying stores the calendar date at 12:00
//     as that reference date) and "Synchroniser le thème".
//   - "Vérif": the check pie "GrVerif" (the persons by the quarter of the day of their
//     legal time of birth: night, evening, afternoon, morning) and the button
//     "BtnOuvreExport", which opens the spreadsheet export "Kelvarinth.xlsx" of the
//     folder "ExpExcelPath" after a confirmation.
//   - "WebInfos": the tree "TvWebInfos" of information lines and the memo
//     "MemoWebInfos"; a click on a line copies its text into the memo and shows it.
//
// How the inspector uses it:
//   - DefinirSynchronisable(f): whether "Synchroniser le thème" applies now (an event is
//     current in the events page, or the active child is the mundane chart); asked
//     each time the popup opens.
//   - SynchroniserTheme(dateHeure) asks for the active chart to be set to the calendar
//     date at 12:00 (calculation core's date-time).
//   - OngletDetailleurChange() when the inspector's tab changes: hides the memo.
//   - AllerAujourdhui() to put the calendar on today; ActualiserVerif() to count again.
//   - RemplirWebInfos(lignes) replaces the information lines (at creation: the
//     program's version and the files it works on).
#pragma once

#include "shell/cadre/fmcal.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>

class QAction;
class QCalendarWidget;
class QMenu;
class QPieSeries;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelvarinth {

class TMdAstro;

// The workbook the spreadsheet export writes in "ExpExcelPath".
inline constexpr char FichierExportExcel[] = "Kelvarinth.xlsx";

class PageOutils : public QWidget {
    Q_OBJECT
public:
    PageOutils(TMdAstro& md, TFmCal& cal, QWidget* parent = nullptr);

    void DefinirSynchronisable(std::function<bool()> synchronisable) { synchronisable_ = std::move(synchronisable); }
    void AllerAujourdhui();
    void ActualiserVerif();
    void OngletDetailleurChange();
    // One tree line per text; a text that starts with blanks goes, without them, under
    // the last line that does not.
    void RemplirWebInfos(const QStringList& lignes);

    // The check pie's counts: night (0 h - 6 h), evening (18 h - 24 h), afternoon
    // (12 h - 18 h), morning (6 h - 12 h), from the persons by hour of legal birth time.
    static std::array<int, 4> QuartsDeJournee(const std::array<int, 24>& parHeure);
    // The full path of the export workbook.
    static QString CheminExport();

    QTabWidget* Onglets() const { return onglets_; }
    QCalendarWidget* Calendrier() const { return calendrier_; }
    QMenu* MenuCalendrier() const { return pmCalendrier_; }
    QAction* MniCopierDate(TDateReference d) const { return mniCopier_[d]; }
    QAction* MniSynchroniserTheme() const { return mniSynchroniser_; }
    QPieSeries* SerieVerif() const { return serie_; }
    QTreeWidget* ArbreWebInfos() const { return tvWeb_; }
    QPlainTextEdit* MemoWebInfos() const { return memoWeb_; }

    // Sets the popup's captions and the synchronisation item's state.
    void ActualiserMenuCalendrier();
    void MniCopierDateClick(TDateReference d);
    void MniSynchroniserThemeClick();
    void BtnOuvreExportClick();
    void TvWebInfosClick(QTreeWidgetItem* item);

signals:
    void SynchroniserTheme(double dateHeure);

private:
    // The calendar's date at 12:00, as the calculation core counts it.
    double DateCalendrierMidi() const;
    QStringList LignesParDefaut() const;

    TMdAstro& md_;
    TFmCal& cal_;
    std::function<bool()> synchronisable_;
    QTabWidget* onglets_;
    QCalendarWidget* calendrier_;
    QMenu* pmCalendrier_;
    std::array<QAction*, 3> mniCopier_{};
    QAction* mniSynchroniser_;
    QPieSeries* serie_;
    QPushButton* btnOuvreExport_;
    QTreeWidget* tvWeb_;
    QPlainTextEdit* memoWeb_;
};

} // namespace kelvarinth
