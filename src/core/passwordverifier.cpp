/*
 * Makes and checks the salted hash that stands in for the manager password. Making a verifier
 * draws a salt and derives the hash; checking repeats the derivation with the stored salt and
 * iterations, so both must go through derive to agree.
 */
#include "core/passwordverifier.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace wf {

namespace {

constexpr int SaltLength = ManagerPasswordVerifier::SaltLength;
constexpr int HashLength = ManagerPasswordVerifier::HashLength;

QByteArray passwordBytes(const QString& password)
{
    return password.toUpper().toUtf8();
}

QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, passwordBytes(password), salt, iterations,
                                              HashLength);
}

bool equalInConstantTime(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Gathers the differing bits of every byte pair instead of stopping at the first difference,
    // so the time taken does not tell where the hashes part.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

QByteArray randomSalt()
{
    QByteArray salt(SaltLength, Qt::Uninitialized);
    // fillRange counts 32-bit words, so 16 bytes are 4 words; SaltLength must stay a multiple of 4
    // or the last bytes would be left unset.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), SaltLength / 4);
    return salt;
}

} // namespace

QString ManagerPasswordVerifier::text() const
{
    return set ? QStringLiteral("PBKDF2-SHA256") : UnsetManagerCode;
}

ManagerPasswordVerifier MakeManagerPasswordVerifier(const QString& password, int iterations)
{
    ManagerPasswordVerifier verifier;
    verifier.set = true;
    verifier.iterations = iterations;
    verifier.salt = randomSalt();
    verifier.hash = derive(password, verifier.salt, iterations);
    return verifier;
}

bool VerifierMatches(const ManagerPasswordVerifier& verifier, const QString& entry)
{
    if (!verifier.set || verifier.hash.size() != HashLength || verifier.iterations <= 0)
        return false;
    return equalInConstantTime(derive(entry, verifier.salt, verifier.iterations), verifier.hash);
}

} // namespace wf
