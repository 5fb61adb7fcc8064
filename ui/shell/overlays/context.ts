import { createContext, useContext } from "react";
/** What dialog frames and hosts need of the application; provided by `OverlayProvider`. */
export interface OverlayEnvironment {
  /** Takes one suspension of the key dispatcher; answers its release. */
  readonly suspendKeys: (() => () => void) | null;
  /** The device's main pointer is coarse (touch). */
  readonly coarsePointer: boolean;
}

export const OverlayEnvironmentContext = createContext<OverlayEnvironment>({ suspendKeys: null, coarsePointer: false });
export const useOverlayEnvironment = (): OverlayEnvironment => useContext(OverlayEnvironmentContext);
