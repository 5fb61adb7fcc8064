import { useId, useState, type ReactNode } from "react";
import { Icon } from "./Icon";
import "./controls.css";

export interface DisclosureProps {
  readonly title: ReactNode;
  readonly defaultOpen?: boolean;
  /** When given, the caller holds the shown state. */
  readonly open?: boolean;
  readonly onToggle?: (open: boolean) => void;
  readonly children?: ReactNode;
}

/** A header button that shows or hides its body. */
export function Disclosure({ title, defaultOpen = false, open, onToggle, children }: DisclosureProps) {
  const [ownOpen, setOwnOpen] = useState(defaultOpen);
  const shown = open ?? ownOpen;
  const bodyId = useId();
  const toggle = () => {
    if (open === undefined) setOwnOpen(!shown);
    onToggle?.(!shown);
  };
  return (
    <div className="vq-disclosure" data-open={shown || undefined}>
      <button
        type="button"
        className="vq-disclosure__header"
        aria-expanded={shown}
        aria-controls={bodyId}
        onClick={toggle}
      >
        <Icon name={shown ? "chevron-down" : "chevron-right"} className="vq-disclosure__chevron" />
        <span className="vq-disclosure__title">{title}</span>
      </button>
      <div id={bodyId} className="vq-disclosure__body" hidden={!shown}>
        {shown && children}
      </div>
    </div>
  );
}
