import type { ReactNode } from "react";
import type { DialogKind, DialogRequest, DialogRequestOf } from "./types";

/** Draws one dialog kind from its request; `close` closes the dialogs of that kind. */
export type DialogRender<K extends DialogKind> = (request: DialogRequestOf<K>, close: () => void) => ReactNode;

/**
 * The dialog component of every kind that exists. Each subsystem adds the
 * kinds it draws; boot merges the entries into one table for the host.
 */
export type DialogTable = { readonly [K in DialogKind]?: DialogRender<K> };

/** The dialog of the request's kind, or undefined when no subsystem draws that kind. */
export function dialogFor(request: DialogRequest, close: () => void, table: DialogTable): ReactNode | undefined {
  const render = table[request.kind] as DialogRender<typeof request.kind> | undefined;
  return render ? render(request as never, close) : undefined;
}
