import { createContext, useContext } from "react";
import type { OverlayStore } from "./store";

/** What dialog frames and hosts need of the application; provided by `OverlayProvider`. */
export interface OverlayEnvironment {
  readonly store: OverlayStore | null;
  /** Takes one suspension of the key dispatcher; answers its release. */
  readonly suspendKeys: (() => () => void) | null;
  /** The device's main pointer is coarse (touch). */
  readonly coarsePointer: boolean;
}

export const OverlayEnvironmentContext = createContext<OverlayEnvironment>({ store: null, suspendKeys: null, coarsePointer: false });
export const useOverlayEnvironment = (): OverlayEnvironment => useContext(OverlayEnvironmentContext);
