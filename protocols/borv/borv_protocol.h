#ifndef KESTRANE_PROTOCOLS_BORV_BORV_PROTOCOL_H
#define KESTRANE_PROTOCOLS_BORV_BORV_PROTOCOL_H

#include "link/answerbound.h"
#include "link/command.h"
#include "link/protocolbase.h"
#include "protocols/borv/answerfieldtable.h"
#include "protocols/borv/param.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The BORV text command set: request builders, framing, answer parsing and the device error
// names, on top of the family's model. About 2.6 MiB with its records, so it is only ever made on
// the heap.
class BORV_Protocol : public ProtocolBase, public param {
    Q_OBJECT
public:
    BORV_Protocol();
    ~BORV_Protocol() override;

    int lastErrorCode() override;
    QString errorText() override;
    ParseResult parseAnswer(QByteArray answer) override;
    int checkUserCommand(QByteArray line) override;
    QByteArray packFrame(QByteArray bytes) override;

    // The largest answer the command of that index can get, in bytes; AnswerBound::none when
    // its word table gives no bound.
    static qint64 largestAnswer(quint32 code);
    // What reads the size the command's answer declares in its head, or none.
    static AnswerSizer answerSizer(quint32 code);

    // Flag 1 gives the query, 0 the setting, anything else empty bytes. Records are taken by
    // reference: some are a megabyte, far too big for a copy on the stack.
    QByteArray buildLd(quint32 flag, const LD_Typ& record) const;
    QByteArray buildWls(quint32 flag, const WLS_Typ& record) const;
    QByteArray buildAla(quint32 flag, const ALA_Typ& record) const;
    QByteArray buildStp(quint32 flag, const STP_Typ& record) const;
    QByteArray buildApr(quint32 flag, const APR_Typ& record) const;
    QByteArray buildThs(quint32 flag, const THS_Typ& record) const;
    QByteArray buildThr2(quint32 flag, const THR2_Typ& record) const;
    QByteArray buildThf(quint32 flag, const THF_Typ& record) const;
    QByteArray buildIor(quint32 flag, const IOR_Typ& record) const;
    QByteArray buildBsl2(quint32 flag, const BSL2_Typ& record) const;
    QByteArray buildSmpinf(quint32 flag, const SMPINF_Typ& record) const;
    QByteArray buildSrlv(quint32 flag, const SRLV_Typ& record) const;
    QByteArray buildGetfile(quint32 flag, const GETFILE_Typ& record) const;
    QByteArray buildHdfg(quint32 flag, const HDFG_Typ& record) const;
    QByteArray buildDate2(quint32 flag, const DATE2_Typ& record) const;
    QByteArray buildNet(quint32 flag, const IP_SettingTyp& record) const;
    QByteArray buildMinf(quint32 flag, const MINF_Typ& record) const;
    QByteArray buildConntm(quint32 flag, const CONNTM_Typ& record) const;
    QByteArray buildAut(quint32 flag, const AUT_Typ& record) const;
    QByteArray buildDat(quint32 flag, const DAT_Typ& record) const;
    QByteArray buildAve(quint32 flag, const AVE_Typ& record) const;
    QByteArray buildEvn2(quint32 flag, const EVN2_Typ& record) const;
    QByteArray buildSplice(quint32 flag, const SPLICE_Typ& record) const;
    QByteArray buildReflct(quint32 flag, const REFLCT_Typ& record) const;
    QByteArray buildLos2(quint32 flag, const LOS2_Typ& record) const;
    QByteArray buildTlos(quint32 flag, const TLOS_Typ& record) const;
    QByteArray buildOfs(quint32 flag, const OFS_Typ& record) const;
    QByteArray buildStatus(quint32 flag, const STATUS_Typ& record) const;
    QByteArray buildErr(quint32 flag, const ERR_Typ& record) const;
    QByteArray buildWav(quint32 flag, const WAV_Typ& record) const;
    QByteArray buildSmpprm(quint32 flag, const SMPPRM_Typ& record) const;
    QByteArray buildApdld(quint32 flag, const APDLD_Typ& record) const;
    QByteArray buildSglnk(quint32 flag, const SGLNK_Typ& record) const;
    QByteArray buildRdmv(quint32 flag, const RDMV_Typ& record) const;
    QByteArray buildSlftst(quint32 flag, const SLFTST_Typ& record) const;
    QByteArray buildDlmode(quint32 flag, const DLMODE_Typ& record) const;
    QByteArray buildUsbmode(quint32 flag, const USBMODE_Typ& record) const;

    Command current;
    Command user;
    Command heartbeat;
    QStringList commandWords; // by command index, 0 "LD" to 38 "DWNLD"
    QStringList errorNames;   // by device error code, 0 to 255; unnamed codes are empty

private:
    ParseResult parseQuery(const QByteArray& answer);
    ParseResult parseMinf(const QByteArray& answer);
    ParseResult parseUsbmodeSetting(const QByteArray& answer);

    AnswerFieldTable answerFields{checkRecords};
};

#endif
