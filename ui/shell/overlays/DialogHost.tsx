import { Fragment, useEffect, useSyncExternalStore } from "react";
import { dialogFor, type DialogTable } from "./dialog-table";
import type { OverlayStore } from "./store";
import type { DialogKind, DialogRequest } from "./types";

export interface DialogHostProps {
  readonly store: OverlayStore;
  readonly dialogs: DialogTable;
  /** Told of a dialog kind that nothing draws; such a request is closed (a question settles as "cancel"). */
  readonly onMissing?: (kind: DialogKind) => void;
}

/** One dialog per kind; the recovery dialog starts afresh when its mode changes while open. */
const keyOf = (request: DialogRequest): string =>
  request.kind === "recovery" ? `recovery:${request.mode}` : request.kind;

/** Every open dialog, bottom first, each built by its kind's entry. */
export function DialogHost({ store, dialogs, onMissing }: DialogHostProps) {
  const { dialogs: open } = useSyncExternalStore(store.subscribe, store.getSnapshot);
  const missing = open.filter((request) => !dialogs[request.kind]).map((request) => request.kind);
  useEffect(() => {
    for (const kind of missing) {
      onMissing?.(kind);
      store.closeDialog(kind);
    }
  });
  return (
    <>
      {open.map((request) => (
        <Fragment key={keyOf(request)}>{dialogFor(request, () => store.closeDialog(request.kind), dialogs)}</Fragment>
      ))}
    </>
  );
}
