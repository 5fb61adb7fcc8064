import { useEffect, useRef, type ReactNode } from "react";

/** A brush's toolbar in the controls column, brought into view as it opens below the panel's other controls. */
export function BrushBar({ label, children }: { readonly label: string; readonly children: ReactNode }) {
  const bar = useRef<HTMLDivElement>(null);
  useEffect(() => bar.current?.scrollIntoView?.({ block: "nearest" }), []);
  return (
    <div ref={bar} role="toolbar" aria-label={label} className="vq-photo__row vq-pick__bar">
      {children}
    </div>
  );
}
