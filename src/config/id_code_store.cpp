/*
 * Stores the ID code auto-increment settings in the writer. After the password check and
 * validation it sends operation 31 and needs two "OK" replies, one on receipt and one once the
 * settings are stored.
 */
#include "config/id_code_store.h"

#include "config/id_code.h"
#include "config/offline_texts.h"
#include "config/password.h"
#include "config/writer_reply.h"

namespace kvl {

void StoreIdSettings(Context& ctx) {
  Station& st = ctx.station;
  if (!CheckPassword(ctx)) return;
  if (!ValidateIdSettings(ctx)) return;
  PutIdSettings(st);
  ctx.op.SetStatusText(text::kStoringIdSettings);
  ctx.link.Pause(150);
  const auto reply = SendForReply(ctx, kStoreIdSettingsCode, 12, 100);
  if (!reply) return;
  const bool ok = *reply == ReplyToken::kOk && ReadToken(ctx, 12, 100) == ReplyToken::kOk;
  st.LinkFailed = !ok;
  ctx.op.SetStatusText(ok ? text::kIdSettingsStored : text::kIdSettingsStoreFailed);
}

}  // namespace kvl
