// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// The live field: what the server says is kept in `state`, drawn by draw() at the next animation
// frame, and shown beside it in the scoreboard. Everything a player sent is set as text
// (textContent) or drawn as text (fillText). The server's messages are documented where the C++
// writes them: the hello in web/hello_json.h, the frames' keys in web/frame_json.h. Texts that the
// window shows too come written in the frames, so that both say the same.
'use strict';

const kRetryMs = 1000;
const kRefusedRetryMs = 10000;
// The server's close code when the field already has as many viewers as it takes, in all or from
// the viewer's address.
const kRefusedCode = 1008;
// The ring about the viewer's own tank, in field pixels beyond the tank's reach, and its width.
const kMarkGap = 1;
const kMarkWidth = 3;
// A round's result names this many players at most; a line says how many more played.
const kResultLines = 10;
// After the server restarted, how long at most the page tells players to join again.
const kRestartNoticeMs = 60000;

const state = {
  hello: null,
  sheet: null,
  tanks: new Map(),
  shells: new Map(),
  players: new Map(),
  order: [],
  hits: [],
  countdown: '',
  // The round that just ended, while it shows: [title, [[name, colour, points, winner], ...]];
  // null when none shows.
  result: null,
  connected: 0,
  // What a newcomer does to join, and the numbers that players share: [text, id, id, ...] each.
  joinSteps: '',
  shared: [],
  // How a replay plays; '' in a live game.
  playback: '',
  // Players connected when the server went away, and, once a restarted one is back, until when
  // the page tells them to join again.
  connectedWhenGone: 0,
  restart: null,
  link: 'connecting',
  refusal: '',
  // The player whose row the viewer tapped as their own: this page's alone, never sent.
  mine: null,
};

const page = {
  arena: document.getElementById('arena'),
  field: document.getElementById('field'),
  status: document.getElementById('status'),
  joinGame: document.getElementById('join-game'),
  joinHeadline: document.getElementById('join-headline'),
  joinPortNote: document.getElementById('join-port-note'),
  joinSteps: document.getElementById('join-steps'),
  pageLine: document.getElementById('page-line'),
  qr: document.getElementById('qr'),
  replay: document.getElementById('replay'),
  restarted: document.getElementById('restarted'),
  tapHint: document.getElementById('tap-hint'),
  countdown: document.getElementById('countdown'),
  result: document.getElementById('result'),
  resultTitle: document.getElementById('result-title'),
  resultPlayers: document.getElementById('result-players'),
  scoreboard: document.querySelector('#scoreboard tbody'),
  you: document.getElementById('you'),
  players: document.getElementById('players'),
};

// The field's place on the canvas: field pixels to CSS pixels, and the margin that the edge,
// drawn across the field's border, needs outside it.
const view = { scale: 1, inset: 0 };

let drawPending = false;

function redraw() {
  if (drawPending) {
    return;
  }
  drawPending = true;
  requestAnimationFrame(() => {
    drawPending = false;
    draw();
  });
}

// Network: one WebSocket at a time, opened again a second after it closes.

let socket = null;
let retry = null;

function connect() {
  const scheme = location.protocol === 'https:' ? 'wss://' : 'ws://';
  const opened = new WebSocket(scheme + location.host + '/live');
  socket = opened;
  opened.onopen = seatLinkOpened;
  opened.onmessage = (event) => receive(JSON.parse(event.data));
  opened.onclose = (event) => {
    if (socket !== opened) {
      return;
    }
    socket = null;
    lost(event);
    retry = setTimeout(connect, event.code === kRefusedCode ? kRefusedRetryMs : kRetryMs);
  };
}

function lost(event) {
  // The next connection may be to another game, whose players are others.
  state.mine = null;
  state.result = null;
  showResult();
  if (state.link === 'live') {
    state.connectedWhenGone = state.connected;
  }
  const refused = event.code === kRefusedCode;
  state.link = refused ? 'refused' : 'gone';
  state.refusal = refused ? event.reason : '';
  showStatus();
  seatLinkLost(event);
}

// A socket that may have died without a word, as a phone's that slept: a new one at once.
function connectAgainNow() {
  clearTimeout(retry);
  const old = socket;
  socket = null;
  if (old) {
    old.close();
  }
  lost({ code: 1001, reason: '' });
  connect();
}

function receive(message) {
  if (seatAnswered(message)) {
    return;
  }
  if (message.hello) {
    setUp(message.hello);
    return;
  }
  apply(message);
  state.link = 'live';
  showStatus();
  if (message.full || message.p || message.px || message.o || message.n || message.rp !== undefined) {
    showScoreboard();
  }
  showJoin();
  showRound();
  redraw();
}

function applyEach(map, changed, gone, make) {
  for (const entry of changed ?? []) {
    map.set(entry[0], make(entry));
  }
  for (const id of gone ?? []) {
    map.delete(id);
  }
}

function apply(frame) {
  if (frame.full) {
    state.tanks.clear();
    state.shells.clear();
    state.players.clear();
    state.order = [];
    state.hits = [];
  }
  applyEach(state.tanks, frame.t, frame.tx, ([, x, y, angle, flags]) => (
    { x, y, angle, onField: (flags & 1) !== 0, recentlyHit: (flags & 2) !== 0 }));
  applyEach(state.shells, frame.s, frame.sx, ([, x, y, angle]) => ({ x, y, angle }));
  applyEach(state.players, frame.p, frame.px,
            ([, name, label, colour, points, hits, connected, left, browser]) => (
              { name, label, colour, points, hits, connected: connected === 1, left,
                onBrowser: browser === 1 }));
  if (state.mine !== null && !state.players.get(state.mine)?.connected) {
    state.mine = null;
  }
  if (frame.px) {
    state.order = state.order.filter((id) => state.players.has(id));
  }
  for (const [place, id] of frame.o ?? []) {
    const was = state.order.indexOf(id);
    if (was >= 0) {
      state.order.splice(was, 1);
    }
    state.order.splice(place, 0, id);
  }
  state.hits.splice(0, frame.hd ?? 0);
  state.hits.push(...(frame.h ?? []));
  if (frame.r !== undefined) {
    state.countdown = frame.r;
  }
  if (frame.c !== undefined) {
    state.connected = frame.c;
  }
  if (frame.w !== undefined) {
    state.result = frame.w;
    showResult();
  }
  if (frame.j !== undefined) {
    state.joinSteps = frame.j;
  }
  if (frame.n !== undefined) {
    state.shared = frame.n;
  }
  if (frame.rp !== undefined) {
    state.playback = frame.rp;
    if (state.playback !== '') {
      state.mine = null;
    }
  }
}

// What the server says once, on each connection.

function setUp(hello) {
  // Another run of the program: the players' clients lost their connections with the old one.
  if (state.hello && hello.run !== state.hello.run && hello.join.addresses.length > 0) {
    state.restart = { awaiting: Math.max(1, state.connectedWhenGone),
                      until: performance.now() + kRestartNoticeMs };
    setTimeout(showRound, kRestartNoticeMs);
  }
  state.hello = hello;
  if (!state.sheet) {
    const sheet = new Image();
    sheet.onload = redraw;
    sheet.src = '/tanks.png';
    state.sheet = sheet;
  }
  page.arena.style.backgroundColor = hello.colours.surround;
  // A replay has no game to join.
  const join = hello.join;
  page.joinGame.hidden = join.headline === '';
  page.joinHeadline.textContent = join.headline;
  page.joinPortNote.hidden = join.portNote === '';
  page.joinPortNote.textContent = join.portNote;
  page.pageLine.hidden = join.page === '';
  page.pageLine.textContent = join.page;
  drawQr(join.qr);
  showSeatJoin();
  fit();
}

// The rows come with the code's quiet zone.
function drawQr(rows) {
  page.qr.hidden = rows.length === 0;
  if (rows.length === 0) {
    return;
  }
  const pixels = 4;
  page.qr.width = rows.length * pixels;
  page.qr.height = rows.length * pixels;
  const context = page.qr.getContext('2d');
  context.fillStyle = 'white';
  context.fillRect(0, 0, page.qr.width, page.qr.height);
  context.fillStyle = 'black';
  rows.forEach((row, y) => {
    for (let x = 0; x < row.length; ++x) {
      if (row[x] === '1') {
        context.fillRect(x * pixels, y * pixels, pixels, pixels);
      }
    }
  });
}

// Layout: the field as large as the arena allows, its proportions kept; held upright, the arena
// is as tall as the field at the page's width, at most the window's height.

function fit() {
  const hello = state.hello;
  if (!hello) {
    return;
  }
  const [width, height] = hello.field;
  const upright = window.matchMedia('(max-aspect-ratio: 1/1)').matches;
  page.arena.style.height = upright
    ? Math.min(window.innerHeight - controllerHeight(), page.arena.clientWidth * height / width) + 'px'
    : '';
  view.inset = hello.look.edgeWidth;
  const room = { width: page.arena.clientWidth - 2 * view.inset,
                 height: page.arena.clientHeight - 2 * view.inset };
  view.scale = Math.max(0, Math.min(room.width / width, room.height / height));
  const canvas = page.field;
  const cssWidth = width * view.scale + 2 * view.inset;
  const cssHeight = height * view.scale + 2 * view.inset;
  canvas.style.width = cssWidth + 'px';
  canvas.style.height = cssHeight + 'px';
  canvas.style.left = (page.arena.clientWidth - cssWidth) / 2 + 'px';
  canvas.style.top = (page.arena.clientHeight - cssHeight) / 2 + 'px';
  canvas.width = Math.round(cssWidth * devicePixelRatio);
  canvas.height = Math.round(cssHeight * devicePixelRatio);
  canvas.dataset.scale = String(view.scale);
  canvas.dataset.inset = String(view.inset);
  redraw();
}

// Drawing: the field as the window draws it, in field pixels.

function playerColour(index) {
  const colours = state.hello.colours.players;
  return colours[index] ?? colours[0];
}

function colourOf(player) {
  if (!player) {
    return playerColour(0);
  }
  return player.connected ? playerColour(player.colour) : state.hello.colours.leaver;
}

function elided(context, text, longest) {
  if (context.measureText(text).width <= longest) {
    return text;
  }
  let kept = text;
  while (kept.length > 0 && context.measureText(kept + '\u2026').width > longest) {
    kept = kept.slice(0, -1);
  }
  return kept + '\u2026';
}

function drawTankPicture(context, player, angle) {
  const hello = state.hello;
  const sheet = state.sheet;
  if (!sheet || !sheet.complete) {
    return;
  }
  const [cellWidth, cellHeight] = hello.sheetCell;
  const [boxWidth, boxHeight] = hello.tankBox;
  const leaverCell = hello.colours.players.length;
  const cell = player && !player.connected ? leaverCell : (player?.colour ?? 0);
  const fit = Math.min(boxWidth / cellWidth, boxHeight / cellHeight);
  const width = cellWidth * fit;
  const height = cellHeight * fit;
  context.save();
  context.rotate(angle * Math.PI / 180);
  context.drawImage(sheet, cell * cellWidth, 0, cellWidth, cellHeight,
                    -width / 2, -height / 2, width, height);
  context.restore();
}

// A ring in the player's colour on a white halo, so that it shows on the field and on any tank.
function drawMark(context, radius, colour) {
  context.beginPath();
  context.arc(0, 0, radius, 0, 2 * Math.PI);
  context.strokeStyle = 'white';
  context.lineWidth = 2 * kMarkWidth;
  context.stroke();
  context.strokeStyle = colour;
  context.lineWidth = kMarkWidth;
  context.stroke();
}

function drawTank(context, id, tank) {
  const look = state.hello.look;
  const player = state.players.get(id);
  const colour = colourOf(player);
  context.save();
  context.translate(tank.x, tank.y);
  if (id === state.mine) {
    drawMark(context, (tank.onField ? look.boxReach : look.markerRadius) + kMarkGap, colour);
  }
  if (tank.onField) {
    drawTankPicture(context, player, id === seat.id ? seat.pictureAngle : tank.angle);
    if (tank.recentlyHit) {
      context.strokeStyle = 'black';
      context.lineWidth = look.ringWidth;
      context.setLineDash([4 * look.ringWidth, 2 * look.ringWidth]);
      context.beginPath();
      context.arc(0, 0, look.ringRadius, 0, 2 * Math.PI);
      context.stroke();
      context.setLineDash([]);
    }
  } else {
    context.fillStyle = colour;
    context.strokeStyle = 'black';
    context.lineWidth = 1;
    context.beginPath();
    context.arc(0, 0, look.markerRadius - 0.5, 0, 2 * Math.PI);
    context.fill();
    context.stroke();
  }
  context.restore();
}

// Where each tank's label wants to be, beside it: its text and its box in field pixels.
function labelOf(context, id, tank) {
  const look = state.hello.look;
  const player = state.players.get(id);
  const text = elided(context, player ? player.label : '', look.longestLabel);
  const width = context.measureText(text).width;
  const gap = (tank.onField ? look.boxReach : look.markerRadius) + look.labelGap;
  const left = tank.x > look.labelsTurnLeftAt ? tank.x - gap - width : tank.x + gap;
  return { text, colour: colourOf(player), onBrowser: player?.onBrowser ?? false,
           onTheLeft: tank.x > look.labelsTurnLeftAt,
           box: { left, top: tank.y - look.labelSize / 2, width, height: look.labelSize } };
}

// As the window's labelNudges (field/label_nudge.cpp) moves its labels: the first stays, each
// later one takes the nearest place, in whole label heights and at most look.labelNudges of
// them, where it overlaps none placed before it, below before above; with none free, it stays.
function labelNudges(boxes, step, most) {
  // The boxes placed so far, by the rows of `step` that they cross.
  const rows = new Map();
  const rowsOf = (top, height) => {
    const crossed = [];
    for (let row = Math.floor(top / step); row <= Math.floor((top + height) / step); ++row) {
      crossed.push(row);
    }
    return crossed;
  };
  const overlaps = (a, b) => a.left < b.left + b.width && b.left < a.left + a.width &&
    a.top < b.top + b.height && b.top < a.top + a.height;
  return boxes.map((box) => {
    let nudge = 0;
    for (let tried = 0; tried <= 2 * most; ++tried) {
      const candidate = step * Math.floor((tried + 1) / 2) * (tried % 2 === 1 ? 1 : -1);
      const moved = { ...box, top: box.top + candidate };
      const free = rowsOf(moved.top, moved.height)
        .every((row) => !(rows.get(row) ?? []).some((placed) => overlaps(placed, moved)));
      if (free) {
        nudge = candidate;
        break;
      }
    }
    const placed = { ...box, top: box.top + nudge };
    for (const row of rowsOf(placed.top, placed.height)) {
      if (!rows.has(row)) {
        rows.set(row, []);
      }
      rows.get(row).push(placed);
    }
    return nudge;
  });
}

// Over everything, so that a crowd's numbers stay legible.
function drawLabels(context) {
  const look = state.hello.look;
  context.font = look.labelSize + 'px sans-serif';
  context.textBaseline = 'middle';
  const labels = [...state.tanks].map(([id, tank]) => labelOf(context, id, tank));
  const nudges = labelNudges(labels.map((label) => label.box), look.labelSize, look.labelNudges);
  labels.forEach((label, i) => {
    context.fillStyle = label.colour;
    const middle = label.box.top + look.labelSize / 2 + nudges[i];
    context.fillText(label.text, label.box.left, middle);
    if (label.onBrowser) {
      const beside = label.onTheLeft ? label.box.left - look.labelSize * 0.6
        : label.box.left + label.box.width + look.labelSize * 0.2;
      drawBrowserMark(context, beside, middle, look.labelSize);
    }
  });
}

// The small phone beside the number of a player who plays from a browser.
function drawBrowserMark(context, left, middle, size) {
  const width = size * 0.4;
  const height = size * 0.7;
  context.lineWidth = Math.max(1, size / 10);
  context.strokeStyle = context.fillStyle;
  context.strokeRect(left, middle - height / 2, width, height);
}

function drawShell(context, id, shell) {
  const [width, height] = state.hello.shellBox;
  context.save();
  context.translate(shell.x, shell.y);
  context.rotate(shell.angle * Math.PI / 180);
  context.fillStyle = playerColour(state.players.get(id)?.colour ?? 0);
  context.strokeStyle = 'black';
  context.lineWidth = 1;
  context.beginPath();
  context.ellipse(0, 0, width / 2 - 0.5, height / 2 - 0.5, 0, 0, 2 * Math.PI);
  context.fill();
  context.stroke();
  context.restore();
}

function drawHit(context, [x, y, colour]) {
  const look = state.hello.look;
  context.save();
  context.translate(x, y);
  context.fillStyle = playerColour(colour);
  context.beginPath();
  for (let corner = 0; corner < 2 * look.burstRays; ++corner) {
    const radius = corner % 2 === 0 ? look.burstOuter : look.burstInner;
    const angle = corner * Math.PI / look.burstRays;
    context.lineTo(radius * Math.sin(angle), -radius * Math.cos(angle));
  }
  context.closePath();
  context.fill();
  context.fillStyle = 'white';
  context.beginPath();
  context.arc(0, 0, look.burstCore, 0, 2 * Math.PI);
  context.fill();
  context.restore();
}

function draw() {
  const hello = state.hello;
  if (!hello) {
    return;
  }
  const canvas = page.field;
  const context = canvas.getContext('2d');
  const [width, height] = hello.field;
  const pixels = devicePixelRatio;
  context.setTransform(1, 0, 0, 1, 0, 0);
  context.clearRect(0, 0, canvas.width, canvas.height);
  context.setTransform(view.scale * pixels, 0, 0, view.scale * pixels,
                       view.inset * pixels, view.inset * pixels);
  context.fillStyle = hello.colours.field;
  context.fillRect(0, 0, width, height);
  context.strokeStyle = hello.colours.edge;
  context.lineWidth = hello.look.edgeWidth / Math.max(view.scale, 0.01);
  context.strokeRect(0, 0, width, height);
  // Shells fly over the tanks, and a hit shows over both.
  state.tanks.forEach((tank, id) => drawTank(context, id, tank));
  state.shells.forEach((shell, id) => drawShell(context, id, shell));
  state.hits.forEach((hit) => drawHit(context, hit));
  drawLabels(context);
}

// Beside the field: the connection, the scoreboard and the countdown.

function showStatus() {
  const texts = {
    connecting: 'Connecting to the field\u2026',
    gone: 'The field has gone away. Waiting for it to come back\u2026',
    refused: state.refusal,
  };
  page.status.hidden = state.link === 'live';
  page.status.textContent = texts[state.link] ?? '';
  page.field.classList.toggle('stale', state.link !== 'live');
}

function cell(row, text) {
  const td = document.createElement('td');
  td.textContent = text;
  row.appendChild(td);
  return td;
}

// As the window ranks its scoreboard, views::scoreboardRanks (views/scoreboard_ranks.cpp) does,
// down the game's order (connected players first, most points first): equal points share a rank,
// the next counts every connected player before it (1, 1, 3), and one who has left has none. The
// frames leave the ranks out: sent with each player, most would go again at each point scored.
function ranksOf(players) {
  const ranks = [];
  let connectedBefore = 0;
  let rank = 0;
  let rankedPoints = null;
  for (const player of players) {
    if (!player.connected) {
      ranks.push(0);
      continue;
    }
    if (player.points !== rankedPoints) {
      rank = connectedBefore + 1;
      rankedPoints = player.points;
    }
    ranks.push(rank);
    connectedBefore += 1;
  }
  return ranks;
}

function isReplay() {
  return state.playback !== '';
}

// A line across the scoreboard under the first of the players who share a number, telling them.
function sharedNote(text) {
  const row = document.createElement('tr');
  row.className = 'shared-note';
  const note = document.createElement('td');
  note.colSpan = 6;
  note.textContent = text;
  row.appendChild(note);
  return row;
}

function showScoreboard() {
  const rows = [];
  const shown = state.order.map((id) => state.players.get(id)).filter((player) => player);
  const ranks = ranksOf(shown);
  // Each player who shares a number, with the note of their number.
  const sharing = new Map();
  for (const [text, ...ids] of state.shared) {
    ids.forEach((id, i) => sharing.set(id, { text, first: i === 0 }));
  }
  let place = 0;
  for (const id of state.order) {
    const player = state.players.get(id);
    if (!player) {
      continue;
    }
    const row = document.createElement('tr');
    row.dataset.id = String(id);
    if (!player.connected) {
      row.style.color = state.hello.colours.leaver;
    } else if (!isReplay()) {
      row.tabIndex = 0;
    }
    if (id === state.mine) {
      row.classList.add('mine');
      row.setAttribute('aria-current', 'true');
    }
    const shares = sharing.get(id);
    if (shares) {
      row.classList.add('shared');
    }
    const rank = ranks[place++];
    cell(row, rank > 0 ? String(rank) : '');
    const swatch = document.createElement('span');
    swatch.className = 'swatch';
    swatch.style.backgroundColor = colourOf(player);
    cell(row, '').appendChild(swatch);
    const name = cell(row, player.name);
    name.title = player.name;
    if (player.onBrowser) {
      const mark = document.createElement('span');
      mark.className = 'browser-mark';
      mark.setAttribute('role', 'img');
      mark.setAttribute('aria-label', 'plays in a browser');
      mark.title = 'plays in a browser';
      name.appendChild(mark);
    }
    cell(row, String(player.points));
    cell(row, String(player.hits));
    cell(row, player.left);
    rows.push(row);
    if (shares?.first) {
      rows.push(sharedNote(shares.text));
    }
  }
  page.scoreboard.replaceChildren(...rows);
  showMine();
}

// The viewer's own tank: a tap on a connected player's row marks it, a tap on the marked one
// unmarks it.
function toggleMine(row) {
  if (seat.id !== null) {
    return;
  }
  const id = Number(row.dataset.id);
  if (isReplay() || !state.players.get(id)?.connected) {
    return;
  }
  state.mine = state.mine === id ? null : id;
  showScoreboard();
  redraw();
}

function showMine() {
  const player = state.players.get(state.mine);
  page.you.hidden = !player;
  page.you.textContent = player
    ? 'You are ' + state.hello.colours.names[player.colour] + ': player ' + player.name
    : '';
}

// Large over the field, for as long as the server keeps it in its frames.
function showResult() {
  page.result.hidden = state.result === null;
  if (state.result === null) {
    return;
  }
  const [title, players] = state.result;
  page.resultTitle.textContent = title;
  const lines = players.slice(0, kResultLines).map(([name, colour, points, winner]) => {
    const line = document.createElement('li');
    const swatch = document.createElement('span');
    swatch.className = 'swatch';
    swatch.style.backgroundColor = playerColour(colour);
    line.append(swatch, ' ' + name + ': ' + points);
    if (winner === 1) {
      line.className = 'winner';
    }
    return line;
  });
  if (players.length > kResultLines) {
    const more = document.createElement('li');
    more.className = 'more';
    more.textContent = 'and ' + (players.length - kResultLines) + ' more';
    lines.push(more);
  }
  page.resultPlayers.replaceChildren(...lines);
}

function showJoin() {
  page.joinSteps.textContent = state.joinSteps;
  page.replay.hidden = !isReplay();
  page.replay.textContent = state.playback;
  page.tapHint.hidden = isReplay();
}

function showRound() {
  page.countdown.hidden = state.countdown === '';
  page.countdown.textContent = state.countdown;
  const players = state.connected === 1 ? '1 player' : state.connected + ' players';
  page.players.textContent = players + (isReplay() ? ' in the game' : ' connected');
  const restart = state.restart;
  if (restart && (state.connected >= restart.awaiting || performance.now() >= restart.until)) {
    state.restart = null;
  }
  page.restarted.hidden = state.restart === null;
  page.restarted.textContent = state.restart
    ? 'The game restarted: every player presses \u201ccon\u201d in the client to join again.'
    : '';
}

page.scoreboard.addEventListener('click', (event) => {
  const row = event.target.closest('tr');
  if (row) {
    toggleMine(row);
  }
});
page.scoreboard.addEventListener('keydown', (event) => {
  const row = event.target.closest('tr');
  if (row && (event.key === 'Enter' || event.key === ' ')) {
    event.preventDefault();
    toggleMine(row);
  }
});
// Playing from this page: a seat at the game, which the field plays with the client's own rules.
// The page sends only what the player does (a drag on the dial, a press of "start", "stop" or
// "gun"); the field moves the tank and reports it as the client would. The dial here shows at once
// what the client's dial would show; the field shows the tank's heading with its next report.

// The server takes 25 messages a second, counted as they arrive: a drag sends a turn at most this
// often, and every message waits its turn below a bound that leaves room for a burst that a
// stalled network delivers at once.
const kTurnIntervalMs = 100;
const kMostMessagesPerSecond = 15;
// A step of the dial for an arrow key, in degrees.
const kKeyTurnDegrees = 15;
// The field cuts a socket that has been silent this long; a page hidden as long may hold one that
// is dead without a word.
const kSilentForMs = 15000;
// The field's code for a socket whose seat another page took back.
const kSeatTakenCode = 4001;
const kStoredSeat = 'tank-seat';

const seat = {
  // The seat's player in the frames, its number and its token: this page's alone, never shown.
  id: null,
  player: '',
  token: '',
  // The dial and the tank picture as the client's rules turn them.
  dialValue: 0,
  pictureAngle: 0,
  // While the page waits for an answer to a join or a rejoin.
  asking: false,
  pendingTurn: null,
  lastTurnAt: -Infinity,
  queue: [],
  sentAt: [],
  pumpTimer: null,
  dragging: null,
  hiddenAt: null,
};

const seatPage = {
  join: document.getElementById('seat-join'),
  play: document.getElementById('play'),
  form: document.getElementById('seat-form'),
  number: document.getElementById('seat-number'),
  cancel: document.getElementById('seat-cancel'),
  refused: document.getElementById('seat-refused'),
  controller: document.getElementById('controller'),
  dial: document.getElementById('dial'),
  status: document.getElementById('seat-status'),
};

// The client's dial rule, for what this page shows: the direction from the dial's centre to the
// pointer, counter-clockwise from up, a new value only beyond 0.0001 degrees, in 32-bit floats.
function dialValueForOffset(dx, dy) {
  const length = Math.hypot(dx, dy);
  const cosine = length > 0 ? Math.min(1, Math.max(-1, -dy / length)) : 0;
  const fromUp = Math.acos(cosine) * 180 / Math.PI;
  const value = Math.fround(dx >= 0 ? -fromUp : fromUp);
  return value === -180 ? 180 : value;
}

function headingOf(dialValue) {
  return dialValue < 0 ? -dialValue : dialValue > 0 ? 360 - dialValue : 0;
}

function turnLocally(dx, dy) {
  const value = dialValueForOffset(dx, dy);
  if (Math.abs(value - seat.dialValue) <= 0.0001) {
    return;
  }
  seat.dialValue = value;
  const angle = Math.fround(headingOf(value));
  if (Math.abs(angle - seat.pictureAngle) > 0.0001) {
    seat.pictureAngle = angle;
  }
  showDial();
  redraw();
}

function showDial() {
  const heading = headingOf(seat.dialValue);
  seatPage.dial.style.setProperty('--heading', heading + 'deg');
  const degrees = Math.round(heading) % 360;
  const named = ['up', 'right', 'down', 'left'][degrees / 90] ?? '';
  seatPage.dial.setAttribute('aria-valuenow', String(degrees));
  seatPage.dial.setAttribute('aria-valuetext', degrees + ' degrees' + (named ? ', ' + named : ''));
}

// Messages to the field: presses in order, turns folded into the newest, all below the bound.

function isLinkOpen() {
  return socket !== null && socket.readyState === WebSocket.OPEN;
}

function send(message) {
  socket.send(JSON.stringify(message));
  seat.sentAt.push(performance.now());
}

function pump() {
  clearTimeout(seat.pumpTimer);
  seat.pumpTimer = null;
  if (!isLinkOpen()) {
    return;
  }
  const now = performance.now();
  while (seat.sentAt.length > 0 && now - seat.sentAt[0] >= 1000) {
    seat.sentAt.shift();
  }
  while (seat.queue.length > 0 && seat.sentAt.length < kMostMessagesPerSecond) {
    send(seat.queue.shift());
  }
  if (seat.pendingTurn && seat.sentAt.length < kMostMessagesPerSecond &&
      now - seat.lastTurnAt >= kTurnIntervalMs) {
    const [dx, dy] = seat.pendingTurn;
    seat.pendingTurn = null;
    seat.lastTurnAt = now;
    send({ turn: [dx, dy] });
    turnLocally(dx, dy);
  }
  if (seat.queue.length > 0 || seat.pendingTurn) {
    const free = seat.sentAt.length < kMostMessagesPerSecond ? now : seat.sentAt[0] + 1000;
    const wait = Math.max(free, seat.lastTurnAt + kTurnIntervalMs) - now;
    seat.pumpTimer = setTimeout(pump, Math.max(wait, 1));
  }
}

function press(button) {
  if (seat.id === null || !isLinkOpen()) {
    return;
  }
  seat.queue.push({ press: button });
  pump();
}

function turn(dx, dy) {
  if (seat.id === null || !isLinkOpen()) {
    return;
  }
  seat.pendingTurn = [dx, dy];
  pump();
}

// Taking a seat, and taking it back.

// The first number that the join text names free (views/player_numbers.cpp): one that no player
// on the scoreboard has, a leaver's included, who may come back.
function freePlayerNumber() {
  const taken = new Set([...state.players.values()].map((player) => player.name));
  let number = 1;
  while (taken.has(String(number))) {
    number += 1;
  }
  return String(number);
}

function showSeatJoin() {
  // A replay takes no players; a page that plays needs Play no more.
  const replay = state.hello !== null && state.hello.join.addresses.length === 0;
  seatPage.join.hidden = replay || seat.id !== null;
  seatPage.play.hidden = !seatPage.form.hidden;
}

function askToJoin(event) {
  event.preventDefault();
  if (!isLinkOpen()) {
    seatPage.refused.textContent = 'Not connected to the field: try again in a moment.';
    return;
  }
  seatPage.refused.textContent = '';
  seat.asking = true;
  send({ join: seatPage.number.value });
}

function storeSeat() {
  try {
    if (seat.id === null) {
      sessionStorage.removeItem(kStoredSeat);
    } else {
      sessionStorage.setItem(kStoredSeat, JSON.stringify(
        { token: seat.token, player: seat.player, dialValue: seat.dialValue,
          pictureAngle: seat.pictureAngle }));
    }
  } catch {
    // Without storage a reload starts again with Play; the page plays on meanwhile.
  }
}

function restoreSeat() {
  try {
    const stored = JSON.parse(sessionStorage.getItem(kStoredSeat) ?? 'null');
    if (stored && typeof stored.token === 'string') {
      seat.token = stored.token;
      seat.player = String(stored.player ?? '');
      seat.dialValue = Number(stored.dialValue) || 0;
      seat.pictureAngle = Number(stored.pictureAngle) || 0;
    }
  } catch {
    // Nothing to take back.
  }
}

function seatLinkOpened() {
  if (seat.token) {
    seat.asking = true;
    send({ rejoin: seat.token });
    showSeatStatus('Taking your tank back\u2026');
  }
}

function seatLinkLost(event) {
  seat.queue = [];
  seat.pendingTurn = null;
  seat.sentAt = [];
  seat.asking = false;
  if (event.code === kSeatTakenCode) {
    leaveSeat(event.reason);
    return;
  }
  if (seat.id !== null || seat.token) {
    showSeatStatus('The connection was lost: back in a moment\u2026');
  }
}

// The field's answers to a join or a rejoin; false for any other message.
function seatAnswered(message) {
  if (message.seat) {
    seat.asking = false;
    seat.id = message.seat.id;
    seat.player = message.seat.player;
    seat.token = message.seat.token;
    state.mine = seat.id;
    storeSeat();
    seatPage.form.hidden = true;
    seatPage.controller.hidden = false;
    showSeatJoin();
    showSeatStatus('You play as player ' + seat.player + '.');
    showDial();
    showScoreboard();
    fit();
    return true;
  }
  if (message.refused !== undefined) {
    seat.asking = false;
    // A rejoin refused: the seat has gone.
    if (seat.token) {
      leaveSeat(message.refused);
    } else {
      seatPage.refused.textContent = message.refused;
    }
    return true;
  }
  return false;
}

function leaveSeat(why) {
  seat.id = null;
  seat.token = '';
  state.mine = null;
  storeSeat();
  seatPage.controller.hidden = true;
  seatPage.refused.textContent = why;
  showSeatJoin();
  showScoreboard();
  fit();
}

function showSeatStatus(text) {
  seatPage.status.textContent = text;
}

function controllerHeight() {
  return seatPage.controller.hidden ? 0 : seatPage.controller.offsetHeight;
}

// The dial: a drag with pointer capture, as the client's dial captures the mouse.

function offsetOnDial(event) {
  const box = seatPage.dial.getBoundingClientRect();
  return [event.clientX - (box.left + box.width / 2), event.clientY - (box.top + box.height / 2)];
}

function endDrag(event) {
  if (event.pointerId !== seat.dragging) {
    return;
  }
  seat.dragging = null;
  seatPage.dial.classList.remove('turning');
}

seatPage.dial.addEventListener('pointerdown', (event) => {
  if (!event.isPrimary || event.button !== 0 || seat.dragging !== null) {
    return;
  }
  event.preventDefault();
  seatPage.dial.setPointerCapture(event.pointerId);
  seat.dragging = event.pointerId;
  seatPage.dial.classList.add('turning');
});
seatPage.dial.addEventListener('pointermove', (event) => {
  if (event.pointerId === seat.dragging) {
    turn(...offsetOnDial(event));
  }
});
for (const ending of ['pointerup', 'pointercancel', 'lostpointercapture']) {
  seatPage.dial.addEventListener(ending, endDrag);
}

// The buttons answer at once; the field hears of the press as soon as the bound lets it.
for (const button of document.querySelectorAll('#controller button[data-press]')) {
  button.addEventListener('click', () => {
    button.classList.add('pressed');
    setTimeout(() => button.classList.remove('pressed'), 150);
    press(button.dataset.press);
  });
}
seatPage.controller.addEventListener('contextmenu', (event) => event.preventDefault());

// Keys on a laptop: the arrows turn the dial a step, Enter starts, Backspace stops, Space fires.
function turnByKey(degrees) {
  const heading = (headingOf(seat.dialValue) + degrees + 360) % 360;
  const radians = heading * Math.PI / 180;
  turn(100 * Math.sin(radians), -100 * Math.cos(radians));
}

document.addEventListener('keydown', (event) => {
  if (seatPage.controller.hidden || event.target.closest('input, textarea, select') ||
      event.ctrlKey || event.metaKey || event.altKey) {
    return;
  }
  const keys = {
    ArrowRight: () => turnByKey(kKeyTurnDegrees),
    ArrowUp: () => turnByKey(kKeyTurnDegrees),
    ArrowLeft: () => turnByKey(-kKeyTurnDegrees),
    ArrowDown: () => turnByKey(-kKeyTurnDegrees),
    ' ': () => event.repeat || press('gun'),
    Enter: () => event.repeat || press('start'),
    Backspace: () => event.repeat || press('stop'),
  };
  const action = keys[event.key];
  if (action) {
    event.preventDefault();
    action();
  }
});

seatPage.play.addEventListener('click', () => {
  seatPage.refused.textContent = '';
  seatPage.number.value = freePlayerNumber();
  seatPage.form.hidden = false;
  showSeatJoin();
  seatPage.number.focus();
  seatPage.number.select();
});
seatPage.cancel.addEventListener('click', () => {
  seatPage.form.hidden = true;
  showSeatJoin();
  seatPage.play.focus();
});
seatPage.form.addEventListener('submit', askToJoin);

// A phone that slept, or a page that the browser kept while away, may hold a socket that is dead
// without a word: it connects again when it shows, and takes its seat back.
document.addEventListener('visibilitychange', () => {
  if (document.hidden) {
    seat.hiddenAt = performance.now();
    return;
  }
  const away = seat.hiddenAt !== null && performance.now() - seat.hiddenAt > kSilentForMs;
  seat.hiddenAt = null;
  if (away || !isLinkOpen()) {
    connectAgainNow();
  }
});
window.addEventListener('pageshow', (event) => {
  if (event.persisted) {
    connectAgainNow();
  }
});

restoreSeat();
if (seat.token) {
  seatPage.controller.hidden = false;
  showSeatStatus('Taking your tank back\u2026');
  showDial();
}

new ResizeObserver(fit).observe(page.arena);
window.addEventListener('resize', fit);
showStatus();
connect();
