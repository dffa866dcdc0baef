/*
 * Turns a failed file operation into a short French reason. The system error code is tried first,
 * then Qt's error when the code is 0 or is not one of those listed, and "erreur inconnue" when
 * neither helps.
 */
#include "filereasons.h"

#include <cerrno>

QString fileErrorReason(int savedErrno, QFileDevice::FileError error)
{
    // Several codes share one reason; e.g. EACCES and EPERM both give the permission text.
    switch (savedErrno) {
    case EACCES:
    case EPERM:
        return QStringLiteral("Permission non accordée");
    case ENOENT:
        return QStringLiteral("fichier ou dossier introuvable");
    case ENOTDIR:
        return QStringLiteral("un élément du chemin n’est pas un dossier");
    case EISDIR:
        return QStringLiteral("c’est un dossier");
    // A disk quota is reported as a full disk; EDQUOT is listed only where the system headers
    // define it.
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("le disque est plein");
    case EFBIG:
        return QStringLiteral("le fichier dépasse la taille permise");
    case EROFS:
        return QStringLiteral("le support est en lecture seule");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("le fichier est en cours d’utilisation");
    case EIO:
        return QStringLiteral("erreur d’entrée-sortie");
    case ENAMETOOLONG:
        return QStringLiteral("le nom du fichier est trop long");
    case EMFILE:
    case ENFILE:
    case ENOMEM:
        return QStringLiteral("ressources insuffisantes");
    default:
        break;
    }
    // Qt's ResourceError cannot tell the cause, hence the guess in parentheses.
    switch (error) {
    case QFileDevice::ReadError:
        return QStringLiteral("erreur de lecture");
    case QFileDevice::WriteError:
        return QStringLiteral("erreur d’écriture");
    case QFileDevice::ResourceError:
        return QStringLiteral("ressources insuffisantes (disque plein ?)");
    case QFileDevice::PermissionsError:
        return QStringLiteral("Permission non accordée");
    case QFileDevice::RenameError:
        return QStringLiteral("le fichier n’a pas pu être remplacé");
    case QFileDevice::OpenError:
        return QStringLiteral("ouverture impossible");
    default:
        return QStringLiteral("erreur inconnue");
    }
}
