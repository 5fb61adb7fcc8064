import type { ReactNode } from "react";

/**
 * A control with its name shown above it. The control carries the same name
 * for assistive technology, so the shown one is hidden from it.
 */
export function NamedControl({ label, children }: { readonly label: string; readonly children: ReactNode }) {
  return (
    <div className="vq-photo__field">
      <span className="vq-photo__label" aria-hidden="true">
        {label}
      </span>
      {children}
    </div>
  );
}
