// Whether the finished garment's dock is open: one flag for the whole
// program, shared by every tab, kept for the run.
import { useSyncExternalStore } from "react";

let open = false;
const listeners = new Set<() => void>();

export function setFinishedOpen(value: boolean) {
  if (value === open) return;
  open = value;
  for (const listener of listeners) listener();
}

const subscribe = (listener: () => void) => {
  listeners.add(listener);
  return () => void listeners.delete(listener);
};

export const useFinishedOpen = (): boolean => useSyncExternalStore(subscribe, () => open);
