import { useEffect, useRef, type ReactNode } from "react";

const FOCUSABLE =
  "button:not([disabled]), input:not([disabled]), select:not([disabled]), textarea:not([disabled]), [tabindex]:not([tabindex='-1'])";

/** The enabled controls of `card` in tab order. */
export function focusables(card: HTMLElement): HTMLElement[] {
  return Array.from(card.querySelectorAll<HTMLElement>(FOCUSABLE));
}

/** Tab and Shift+Tab go round the controls of `card` instead of leaving it. */
export function cycleTab(event: { key: string; shiftKey: boolean; preventDefault(): void }, card: HTMLElement): void {
  if (event.key !== "Tab") return;
  const items = focusables(card);
  if (items.length === 0) return;
  const at = items.indexOf(document.activeElement as HTMLElement);
  const next = event.shiftKey ? (at <= 0 ? items.length - 1 : at - 1) : at === items.length - 1 || at < 0 ? 0 : at + 1;
  event.preventDefault();
  items[next]!.focus();
}

/**
 * A small modal card over a dimmed backdrop: Escape and a press outside the
 * card cancel, Tab stays inside, and on closing the focus goes back to the
 * element that had it when the card opened, when that is still there and
 * the focus was not taken elsewhere meanwhile.
 */
export function ModalCard({
  labelledBy,
  onCancel,
  onKeyDown,
  keepFocusInside,
  children,
}: {
  readonly labelledBy: string;
  readonly onCancel: () => void;
  readonly onKeyDown?: (event: React.KeyboardEvent<HTMLDivElement>) => void;
  /** Focus that leaves the card comes back to its first control. */
  readonly keepFocusInside?: boolean;
  readonly children: ReactNode;
}) {
  const card = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const back = document.activeElement;
    const el = card.current;
    return () => {
      const now = document.activeElement;
      const returnable = now === null || now === document.body || (el !== null && el.contains(now)) || !now.isConnected;
      if (returnable && back instanceof HTMLElement && back.isConnected) back.focus();
    };
  }, []);
  return (
    <div className="vqe-dialog-backdrop" onPointerDown={(e) => e.target === e.currentTarget && onCancel()}>
      <div
        ref={card}
        role="dialog"
        aria-modal="true"
        aria-labelledby={labelledBy}
        className="vqe-dialog"
        onBlur={(e) => {
          const to = e.relatedTarget;
          if (keepFocusInside && to instanceof Node && card.current && !card.current.contains(to))
            focusables(card.current)[0]?.focus();
        }}
        onKeyDown={(e) => {
          if (e.key === "Escape") {
            e.preventDefault();
            e.stopPropagation();
            onCancel();
            return;
          }
          if (card.current) cycleTab(e, card.current);
          onKeyDown?.(e);
        }}
      >
        {children}
      </div>
    </div>
  );
}
