import { useLayoutEffect, useRef, useState, type Ref } from "react";
import { Button, Icon, IconButton, cx } from "../components";
import "./banner.css";

export type BannerKind = "info" | "warning" | "danger" | "success";

export interface BannerAction {
  readonly label: string;
  readonly icon?: string;
  readonly disabled?: boolean;
  /** "secondary" when absent. */
  readonly variant?: "secondary" | "primary" | "link";
  readonly onClick: () => void;
}

export interface BannerProps {
  readonly kind: BannerKind;
  readonly title?: string;
  readonly body?: string;
  readonly actions?: readonly BannerAction[];
  readonly onDismiss?: () => void;
  readonly dismissLabel?: string;
  /** Read out at once by assistive technology. */
  readonly alert?: boolean;
  /** "Show the whole message" / "Show less"; English when absent. */
  readonly moreLabels?: { readonly more: string; readonly less: string };
  readonly firstButtonRef?: Ref<HTMLButtonElement>;
}

const ICON: Readonly<Record<BannerKind, string>> = {
  info: "info",
  warning: "triangle-alert",
  danger: "circle-alert",
  success: "circle-check",
};

/** A message strip with its icon, title, body, actions and an optional dismiss button. */
export function Banner({
  kind,
  title,
  body,
  actions = [],
  onDismiss,
  dismissLabel,
  alert = false,
  moreLabels,
  firstButtonRef,
}: BannerProps) {
  const text = useRef<HTMLDivElement>(null);
  const [expanded, setExpanded] = useState(false);
  const [cut, setCut] = useState(false);
  useLayoutEffect(() => {
    const element = text.current;
    if (!element || expanded) return;
    const measure = () => setCut(element.scrollWidth > element.clientWidth);
    measure();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, [expanded, title, body]);
  const whole = [title, body].filter(Boolean).join(" ");
  const labels = moreLabels ?? { more: "Show the whole message", less: "Show less" };
  return (
    <div
      className={cx("vq-banner", `vq-banner--${kind}`)}
      role={alert ? "alert" : undefined}
      data-kind={kind}
      data-expanded={expanded ? "" : undefined}
    >
      <Icon name={ICON[kind]} className="vq-banner__icon" />
      <div ref={text} className="vq-banner__text" title={cut && !expanded ? whole : undefined}>
        {title && <strong className="vq-banner__title">{title}</strong>}
        {title && body ? " " : null}
        {body && <span className="vq-banner__body">{body}</span>}
      </div>
      {(cut || expanded) && (
        <Button variant="link" size="sm" aria-expanded={expanded} onClick={() => setExpanded(!expanded)}>
          {expanded ? labels.less : labels.more}
        </Button>
      )}
      {actions.length > 0 && (
        <div className="vq-banner__actions">
          {actions.map((action, index) => (
            <Button
              key={action.label}
              ref={index === 0 ? firstButtonRef : undefined}
              size="sm"
              variant={action.variant}
              icon={action.icon}
              disabled={action.disabled}
              onClick={action.onClick}
            >
              {action.label}
            </Button>
          ))}
        </div>
      )}
      {onDismiss && <IconButton icon="x" size="sm" label={dismissLabel ?? "Dismiss"} onClick={onDismiss} />}
    </div>
  );
}
