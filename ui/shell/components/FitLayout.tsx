import type { ReactNode } from "react";
import { cx } from "./classes";
import "./scroll.css";

export interface FitLayoutProps {
  readonly head?: ReactNode;
  readonly foot?: ReactNode;
  readonly footStart?: ReactNode;
  /** A rule above the foot. */
  readonly footRule?: boolean;
  readonly className?: string;
  readonly children?: ReactNode;
}

/** Fills its container's height: a fixed head, a body that takes the rest, a fixed foot of two ends. */
export function FitLayout({ head, foot, footStart, footRule, className, children }: FitLayoutProps) {
  return (
    <div className={cx("vq-fit", className)}>
      {head !== undefined && <div className="vq-fit__head">{head}</div>}
      <div className="vq-fit__body">{children}</div>
      {(foot !== undefined || footStart !== undefined) && (
        <div className={cx("vq-fit__foot", footRule && "vq-fit__foot--rule")}>
          <div className="vq-fit__foot-start">{footStart}</div>
          <div className="vq-fit__foot-end">{foot}</div>
        </div>
      )}
    </div>
  );
}
