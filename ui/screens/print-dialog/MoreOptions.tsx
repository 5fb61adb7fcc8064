import type { ReactNode } from "react";
import { cx, SCROLL_COLUMN } from "../../shell/components";

export interface MoreOptionsProps {
  readonly title: string;
  /** The main dialog's error notice, repeated here so it is not missed. */
  readonly notice: ReactNode;
  /** The running export's status. */
  readonly status: ReactNode;
  readonly children: ReactNode;
}

/** A ref that makes an element inert (no focus, no pointer, hidden from assistive technology) while `on`. */
export const inertWhile =
  (on: boolean) =>
  (node: HTMLElement | null): void => {
    node?.toggleAttribute("inert", on);
  };

/**
 * The print dialog's More options: drawn over the essentials and the
 * preview, which stay inert until it is closed with the frame's Back or Done.
 */
export function MoreOptions({ title, notice, status, children }: MoreOptionsProps) {
  return (
    <section className={cx("vq-print-more", SCROLL_COLUMN)} role="dialog" aria-label={title}>
      <h3 className="vq-print-more__title">{title}</h3>
      {notice}
      {status}
      <div className="vq-print-more__groups">{children}</div>
    </section>
  );
}
