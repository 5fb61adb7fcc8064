import { forwardRef, type ButtonHTMLAttributes, type ReactNode } from "react";
import { cx } from "./classes";
import { Icon } from "./Icon";
import "./button.css";

export type ButtonVariant = "secondary" | "primary" | "ghost" | "link" | "destructive" | "big";
export type ButtonSize = "sm" | "md" | "lg";

export interface ButtonProps extends Omit<ButtonHTMLAttributes<HTMLButtonElement>, "children"> {
  readonly variant?: ButtonVariant;
  readonly size?: ButtonSize;
  readonly icon?: string;
  readonly trailingIcon?: string;
  /** Announced as the pressed state when given. */
  readonly active?: boolean;
  readonly fullWidth?: boolean;
  readonly children?: ReactNode;
}

export const Button = forwardRef<HTMLButtonElement, ButtonProps>(function Button(
  {
    variant = "secondary",
    size = "md",
    icon,
    trailingIcon,
    active,
    fullWidth,
    type = "button",
    className,
    children,
    ...rest
  },
  ref,
) {
  return (
    <button
      ref={ref}
      type={type}
      aria-pressed={active}
      className={cx(
        "vq-button",
        `vq-button--${variant}`,
        `vq-button--${size}`,
        fullWidth && "vq-button--full",
        className,
      )}
      {...rest}
    >
      {icon && <Icon name={icon} className="vq-button__icon" />}
      {children !== undefined && <span className="vq-button__label">{children}</span>}
      {trailingIcon && <Icon name={trailingIcon} className="vq-button__icon" />}
    </button>
  );
});

export const SecondaryButton = forwardRef<HTMLButtonElement, ButtonProps>((props, ref) => (
  <Button ref={ref} {...props} variant="secondary" />
));
export const PrimaryButton = forwardRef<HTMLButtonElement, ButtonProps>((props, ref) => (
  <Button ref={ref} {...props} variant="primary" />
));
