// Refusal of a second running copy: a lock file held for the whole run. A copy
// that crashed leaves a lock whose process is gone; such a lock is taken over.
#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace kelvarinth {

// The message a second copy shows before it ends.
inline constexpr char TexteDejaDemarre[] = "Kelvarinth 3 est déjà démarré!";

class VerrouInstance {
public:
    // The lock file of the user's session: "kelvarinth3.lock" in the runtime folder,
    // or in the application data folder when the system has no runtime folder.
    static QString CheminParDefaut();

    explicit VerrouInstance(QString chemin = CheminParDefaut());
    ~VerrouInstance();
    VerrouInstance(const VerrouInstance&) = delete;
    VerrouInstance& operator=(const VerrouInstance&) = delete;

    // Takes the lock without waiting; false when another live copy holds it.
    bool Acquerir();
    bool Acquis() const;
    // Process id recorded by the copy holding the lock (0 when unknown).
    qint64 DetenteurPid() const;
    const QString& Chemin() const { return chemin_; }

private:
    QString chemin_;
    std::unique_ptr<QLockFile> verrou_;
};

} // namespace kelvarinth
