import { useEffect, useRef, useState } from "react";

/** A preview stage's inner size, followed as the dialog resizes. */
export function useStageBox<E extends HTMLElement>() {
  const stage = useRef<E>(null);
  const [box, setBox] = useState({ width: 0, height: 0 });
  useEffect(() => {
    const element = stage.current!;
    const observer = new ResizeObserver(() => setBox({ width: element.clientWidth, height: element.clientHeight }));
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  return { stage, box };
}
