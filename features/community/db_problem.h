#pragma once

#include "features/community/community_db.h"
#include "ui/context.h"

namespace qingsun {

// A connection for one action on the interface thread: it waits through the window's one wait,
// so the window keeps painting and Esc or closing the window stops it.
CommunityDb openCommunityDb(AppContext& context, CommunityLogin login);

// True, after telling the user which key is empty, when the configuration names no server or
// no login for it; the action then does nothing else.
bool tellIfNotConfigured(AppContext& context, CommunityLogin login);

// Whether the action read or wrote, and for a write whether the statement went out.
enum class DbAction { Read, WriteNotSent, WriteSent };

// Tells the user, in one message, why the connection's last operation gave nothing.
void tellDbProblem(Controls& controls, const CommunityDb& db, DbAction action);

}  // namespace qingsun
