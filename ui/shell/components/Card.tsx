import type { ElementType, HTMLAttributes, ReactNode } from "react";
import { cx } from "./classes";
import "./controls.css";

export interface CardProps extends HTMLAttributes<HTMLElement> {
  /** The element drawn; a plain block by default. As "button" the card is interactive. */
  readonly as?: ElementType;
  readonly selected?: boolean;
  readonly interactive?: boolean;
  readonly type?: "button" | "submit" | "reset";
  readonly children?: ReactNode;
}

/** A surface; `selected` sets `data-selected`. */
export function Card({ as: Element = "div", selected, interactive, type, className, children, ...rest }: CardProps) {
  const isButton = Element === "button";
  return (
    <Element
      className={cx("vq-card", (interactive || isButton) && "vq-card--interactive", className)}
      data-selected={selected || undefined}
      type={isButton ? (type ?? "button") : type}
      {...rest}
    >
      {children}
    </Element>
  );
}
