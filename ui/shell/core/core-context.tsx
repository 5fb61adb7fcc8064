import { createContext, useContext, useSyncExternalStore, type ReactNode } from "react";
import type { AppCore } from "./app-core";

const CoreContext = createContext<AppCore | null>(null);

export function CoreProvider({ core, children }: { readonly core: AppCore; readonly children?: ReactNode }) {
  return <CoreContext.Provider value={core}>{children}</CoreContext.Provider>;
}

export function useCore(): AppCore {
  const core = useContext(CoreContext);
  if (!core) throw new Error("useCore() outside <CoreProvider>");
  return core;
}

/** The core inside the application; null where a control is drawn on its own. */
export const useOptionalCore = (): AppCore | null => useContext(CoreContext);

interface Observable<T> {
  subscribe(listener: () => void): () => void;
  getSnapshot(): T;
}

const useStore = <T,>(store: Observable<T>): T => useSyncExternalStore(store.subscribe, store.getSnapshot);

export const useSettings = () => useStore(useCore().settings);
export const useDocuments = () => useStore(useCore().documents);
export const useOverlays = () => useStore(useCore().overlays);
export const useLayout = () => useStore(useCore().layout);
