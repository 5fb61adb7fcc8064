import { forwardRef, useEffect, useRef, type KeyboardEvent } from "react";
import { Icon } from "../../shell/components";

export interface RowListProps {
  readonly label: string;
  readonly lines: readonly string[];
  /** The row the list follows (selected or current). */
  readonly active: number | null;
  readonly done?: ReadonlySet<number>;
  readonly doneLabel?: string;
  /** A count shown on a row (its open tester notes), with the badge's accessible name. */
  readonly badges?: ReadonlyMap<number, number>;
  readonly badgeLabel?: (count: number) => string;
  readonly onPick: (row: number) => void;
  readonly onKeyDown: (event: KeyboardEvent) => void;
}

/** The written rows as a list box whose active row stays in view. */
export const RowList = forwardRef<HTMLUListElement, RowListProps>(function RowList(
  { label, lines, active, done, doneLabel, badges, badgeLabel, onPick, onKeyDown },
  ref,
) {
  const own = useRef<HTMLUListElement | null>(null);
  // Only the list scrolls: the panel around it stays where the user left it (with the read-aloud bar in view).
  useEffect(() => {
    const list = own.current;
    const item = active === null ? null : list?.querySelector(`[data-row="${active}"]`);
    if (!list || !item) return;
    const box = item.getBoundingClientRect();
    const frame = list.getBoundingClientRect();
    if (box.top < frame.top) list.scrollTop -= frame.top - box.top;
    else if (box.bottom > frame.bottom) list.scrollTop += box.bottom - frame.bottom;
  }, [active]);
  return (
    <ul
      ref={(node) => {
        own.current = node;
        if (typeof ref === "function") ref(node);
        else if (ref) ref.current = node;
      }}
      className="vqe-rows"
      role="listbox"
      data-space-tap="allow"
      aria-label={label}
      tabIndex={0}
      aria-activedescendant={active === null ? undefined : `vqe-row-${active}`}
      onKeyDown={onKeyDown}
    >
      {lines.map((line, i) => {
        const isDone = done?.has(i) ?? false;
        const badge = badges?.get(i) ?? 0;
        return (
          <li
            key={i}
            id={`vqe-row-${i}`}
            data-row={i}
            role="option"
            aria-selected={i === active}
            aria-current={i === active ? "step" : undefined}
            aria-description={isDone ? doneLabel : undefined}
            data-done={isDone || undefined}
            className="vqe-rows__row"
            onClick={() => {
              own.current?.focus();
              onPick(i);
            }}
          >
            {done ? <Icon name={isDone ? "check" : "circle"} /> : null}
            <span>{line}</span>
            {badge > 0 ? (
              <span className="vqe-rows__badge" role="img" aria-label={badgeLabel?.(badge)}>
                <Icon name="message-square" />
                {badge}
              </span>
            ) : null}
          </li>
        );
      })}
    </ul>
  );
});
