import { forwardRef, useEffect, useImperativeHandle, useRef, type HTMLAttributes, type ReactNode } from "react";
import { cx } from "./classes";
import { watchScrollFade } from "./scroll-fade";
import "./scroll.css";

export interface ScrollRegionProps extends HTMLAttributes<HTMLDivElement> {
  /** Makes it a named region. */
  readonly label?: string;
  /** Reachable by Tab. */
  readonly focusable?: boolean;
  /** Fades the edges while more content lies beyond them. */
  readonly fade?: boolean;
  readonly children?: ReactNode;
}

/** A scrolling block; put a footer last with the class "vq-scrollfade__footer" to keep it out of the fade. */
export const ScrollRegion = forwardRef<HTMLDivElement, ScrollRegionProps>(function ScrollRegion(
  { label, focusable = false, fade = true, className, children, ...rest },
  ref,
) {
  const element = useRef<HTMLDivElement>(null);
  useImperativeHandle(ref, () => element.current!);
  useEffect(() => (fade && element.current ? watchScrollFade(element.current) : undefined), [fade]);
  return (
    <div
      ref={element}
      role={label ? "region" : undefined}
      aria-label={label}
      tabIndex={focusable ? 0 : undefined}
      className={cx("vq-scroll", fade && "vq-scrollfade", className)}
      {...rest}
    >
      {children}
    </div>
  );
});
