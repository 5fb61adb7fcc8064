import { createContext, useContext, useMemo, useState, useSyncExternalStore, type ReactNode } from "react";
import { OverlayRootContext, TooltipContext, TranslatorContext } from "../components";
import type { ExternalStore } from "../../base/stores";
import type { Translate } from "../text";
import { OverlayEnvironmentContext } from "./context";
import { DialogHost } from "./DialogHost";
import type { DialogTable } from "./dialog-table";
import { LiveRegion } from "./LiveRegion";
import type { OverlayStore } from "./store";
import { ToastHost } from "./ToastHost";
import { createTooltipController, type TooltipShown } from "./tooltip";
import { TooltipLayer } from "./TooltipLayer";
import type { DialogKind } from "./types";

const TooltipStoreContext = createContext<ExternalStore<TooltipShown | null> | null>(null);
/** Lets the layer hand its root element to the provider, which shares it with `OverlayPortal`. */
const OverlayRootSetter = createContext<(element: HTMLElement | null) => void>(() => {});

export interface OverlayProviderProps {
  readonly t: Translate;
  /** The key dispatcher's `suspend`. */
  readonly suspendKeys?: () => () => void;
  readonly coarsePointer?: boolean;
  readonly children?: ReactNode;
}

/**
 * Provides what controls and overlays share (the translator, the window's
 * one tooltip and the dialog environment) around the whole frame. The
 * `OverlayLayer` goes inside it.
 */
export function OverlayProvider({ t, suspendKeys, coarsePointer = false, children }: OverlayProviderProps) {
  const tooltip = useMemo(() => createTooltipController(), []);
  const [root, setRoot] = useState<HTMLElement | null>(null);
  const env = useMemo(() => ({ suspendKeys: suspendKeys ?? null, coarsePointer }), [suspendKeys, coarsePointer]);
  return (
    <TranslatorContext.Provider value={t}>
      <OverlayEnvironmentContext.Provider value={env}>
        <TooltipContext.Provider value={tooltip.api}>
          <TooltipStoreContext.Provider value={tooltip.store}>
            <OverlayRootContext.Provider value={root}>
              <OverlayRootSetter.Provider value={setRoot}>{children}</OverlayRootSetter.Provider>
            </OverlayRootContext.Provider>
          </TooltipStoreContext.Provider>
        </TooltipContext.Provider>
      </OverlayEnvironmentContext.Provider>
    </TranslatorContext.Provider>
  );
}

export interface OverlayLayerProps {
  readonly store: OverlayStore;
  readonly t: Translate;
  /** The dialog of every kind that exists, merged from the subsystems that draw them. */
  readonly dialogs: DialogTable;
  /** The command palette, drawn while the store says it is open (absent until the palette exists). */
  readonly palette?: () => ReactNode;
  /** The context-menu host (absent until the menus exist). */
  readonly contextMenu?: ReactNode;
  readonly onMissingDialog?: (kind: DialogKind) => void;
}

/** Everything that floats above the tabs, in stacking order. Mount once, inside `OverlayProvider`. */
export function OverlayLayer({ store, t, dialogs, palette, contextMenu, onMissingDialog }: OverlayLayerProps) {
  const tooltips = useContext(TooltipStoreContext);
  const setRoot = useContext(OverlayRootSetter);
  const paletteOpen = useSyncPalette(store);
  return (
    <>
      <ToastHost store={store} t={t} />
      <LiveRegion store={store} />
      {paletteOpen && palette?.()}
      {contextMenu}
      <DialogHost store={store} dialogs={dialogs} onMissing={onMissingDialog} />
      {tooltips && <TooltipLayer store={tooltips} />}
      <div ref={setRoot} className="vq-overlay-root" />
    </>
  );
}

function useSyncPalette(store: OverlayStore): boolean {
  return useSyncExternalStore(store.subscribe, () => store.getSnapshot().palette);
}
