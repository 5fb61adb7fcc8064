import { useSyncExternalStore } from "react";
import { modeCoreOf } from "../app-commands";
import { currentUiMode } from "../editing-mode";
import { runFromMenu } from "./build-menu";
import { buildContextMenuItems } from "./context-items";
import type { MenusCore } from "./core";
import { MenuPopup } from "./MenuPopup";

/**
 * Draws the overlay store's context menu at its point, with its first entry
 * focused. Closing clears the request and gives the focus back to the
 * request's element while it is still in the document.
 */
export function ContextMenuHost({ core }: { readonly core: MenusCore }) {
  const { overlays } = core;
  const request = useSyncExternalStore(overlays.subscribe, () => overlays.getSnapshot().contextMenu);
  useSyncExternalStore(core.registry.subscribe, () => core.registry.version);
  if (!request) return null;
  const items = buildContextMenuItems(request.entries, {
    get: (id) => core.registry.get(id),
    t: core.t,
    platform: core.platform,
    uiMode: currentUiMode(modeCoreOf(core)),
    run: (id, args) => runFromMenu(core, id, args),
  });
  if (!items.some((item) => item.kind === "item" || item.kind === "submenu")) return null;
  const close = () => {
    overlays.closeContextMenu();
    const back = request.returnFocus;
    if (back?.isConnected) back.focus();
  };
  return (
    <MenuPopup
      key={request.id}
      items={items}
      anchor={{ x: request.x, y: request.y }}
      label={request.label}
      onClose={close}
    />
  );
}
