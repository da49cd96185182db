#include "shells/posix/system_error.h"

#include <cerrno>
#include <cstring>

namespace orv {

namespace {

struct Translation {
    int error;
    const char16_t* text;
};

// The errors that reading, writing, locking and making folders can meet, as
// the C library's Japanese catalogue words them (it is rarely installed, and
// a message must not switch language half way).
constexpr Translation kJapanese[] = {
    {EPERM, u"許可されていない操作です"},
    {ENOENT, u"そのようなファイルやディレクトリはありません"},
    {EIO, u"入力/出力エラーです"},
    {ENXIO, u"そのようなデバイスやアドレスはありません"},
    {ENOMEM, u"メモリを確保できません"},
    {EACCES, u"許可がありません"},
    {EBUSY, u"デバイスもしくはリソースがビジー状態です"},
    {EEXIST, u"ファイルが存在します"},
    {EXDEV, u"無効なクロスデバイスリンクです"},
    {ENODEV, u"そのようなデバイスはありません"},
    {ENOTDIR, u"ディレクトリではありません"},
    {EISDIR, u"ディレクトリです"},
    {EINVAL, u"無効な引数です"},
    {ENFILE, u"システム中のファイルを開きすぎです"},
    {EMFILE, u"ファイルを開きすぎです"},
    {ETXTBSY, u"テキストファイルがビジー状態です"},
    {EFBIG, u"ファイルが大きすぎます"},
    {ENOSPC, u"デバイスに空き領域がありません"},
    {EROFS, u"読み込み専用ファイルシステムです"},
    {EMLINK, u"リンクが多すぎます"},
    {EAGAIN, u"リソースが一時的に利用できません"},
    {ENAMETOOLONG, u"ファイル名が長すぎます"},
    {ENOLCK, u"ロックが利用できません"},
    {ELOOP, u"シンボリックリンクの階層が多すぎます"},
    {EOVERFLOW, u"定義されたデータ型に対して値が大きすぎます"},
    {EOPNOTSUPP, u"サポートされていない操作です"},
    {EDQUOT, u"ディスク使用量制限を超過しました"},
    {EUCLEAN, u"構造体を内容消去する必要があります"},
};

}  // namespace

std::string SystemErrorEnglish(int error) {
    // The untranslated text, whatever the process locale says.
    if (const char* text = ::strerrordesc_np(error)) return text;
    return "error " + std::to_string(error);
}

QString SystemErrorJapanese(int error) {
    for (const Translation& t : kJapanese)
        if (t.error == error) return QString::fromUtf16(t.text);
    // No translation at hand: the error's number and symbolic name, which
    // belong to no language.
    const char* name = ::strerrorname_np(error);
    return QStringLiteral("エラー番号 %1（%2）").arg(error).arg(QString::fromLatin1(name ? name : "?"));
}

}  // namespace orv
