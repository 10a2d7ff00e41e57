#pragma once

#include <QByteArray>
#include <QString>

namespace wf {

// What ManagerPassword holds while no password has been set.
inline const QString UnsetManagerCode = QStringLiteral("UnsetManagerCode1");

// Iterations of the hashing function for every password saved from now on.
constexpr int ManagerPasswordIterations = 100000;

// This station's copy of the manager password: the no-password marker, or a
// verifier that lets an entry be checked without the password being kept. The
// password is hashed in upper case, so entries are compared ignoring letter case.
struct ManagerPasswordVerifier {
    static constexpr int SaltLength = 16;
    static constexpr int HashLength = 32;

    bool set = false;
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;  // empty for a DateLog whose password part could not be read: nothing matches

    static ManagerPasswordVerifier unset() { return {}; }
    bool isUnset() const { return !set; }
    // The marker's text while unset (what callers compare as text), else "PBKDF2-SHA256".
    QString text() const;
};

// A verifier of `password` with a new random salt.
ManagerPasswordVerifier MakeManagerPasswordVerifier(const QString& password,
                                                    int iterations = ManagerPasswordIterations);
// True when the verifier is set and `entry`, in upper case, gives its hash.
// The hashes are compared in constant time.
bool VerifierMatches(const ManagerPasswordVerifier& verifier, const QString& entry);

} // namespace wf
