import { useContext, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { OverlayRootContext } from "./contexts";

/** Draws its content into the window's overlay layer when one is provided, else in place. */
export function OverlayPortal({ children }: { readonly children?: ReactNode }) {
  const root = useContext(OverlayRootContext);
  return root ? createPortal(children, root) : <>{children}</>;
}
