// CP932 encoding for test fixtures. Node only decodes CP932, so the encoder
// is the decoder's table turned around.
let table = null;

function encoderTable() {
  if (table) return table;
  table = new Map();
  const decoder = new TextDecoder('shift_jis', { fatal: true });
  const leads = [];
  for (let b = 0x81; b <= 0x9f; b++) leads.push(b);
  for (let b = 0xe0; b <= 0xfc; b++) leads.push(b);
  for (const lead of leads) {
    for (let trail = 0x40; trail <= 0xfc; trail++) {
      if (trail === 0x7f) continue;
      let text;
      try { text = decoder.decode(Uint8Array.from([lead, trail])); } catch { continue; }
      if (text.length === 1 && !table.has(text)) table.set(text, [lead, trail]);
    }
  }
  for (let b = 0xa1; b <= 0xdf; b++) table.set(decoder.decode(Uint8Array.from([b])), [b]);
  return table;
}

export function encodeCp932(text) {
  const bytes = [];
  for (const ch of text) {
    const code = ch.codePointAt(0);
    if (code < 0x80) { bytes.push(code); continue; }
    const encoded = encoderTable().get(ch);
    if (!encoded) throw new Error(`CP932 cannot hold ${JSON.stringify(ch)}`);
    bytes.push(...encoded);
  }
  return Buffer.from(bytes);
}
